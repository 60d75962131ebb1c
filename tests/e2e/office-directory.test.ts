// The Customers and Expenses screens against the real core through counter-bridge. The steps of
// each screen build on each other: one fresh data folder for the whole file.
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { invoke } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import {
  addAdminAndStaff,
  errorLine,
  noticeLine,
  openSection as openSectionOf,
  row,
  sentArgs,
  statCard,
} from "./support/office-steps";
import { holdCommand, screenshot } from "./support/pages";

const run = useBrowserAndBridge();
const openSection = (role: "admin" | "staff", section: string) => openSectionOf(run, role, section);

beforeAll(() => addAdminAndStaff(run.bridge));

const statValue = (page: Page, label: string) =>
  statCard(page, label).locator("[data-slot=stat-value]").textContent();

describe("the customers screen", () => {
  it("adds, refuses a duplicate word for word, searches, edits and deletes", async () => {
    const page = await openSection("admin", "Customers");
    await page
      .getByText(
        "No customers yet. They are added automatically with their first order, or add one here.",
      )
      .waitFor();

    const creates = sentArgs(page, "counter_create_customer");
    const addCustomer = async (name: string, phone: string) => {
      await page.getByRole("button", { name: "Add customer" }).click();
      const form = page.getByRole("form", { name: "Add customer" });
      await form.getByLabel("Name").fill(name);
      await form.getByLabel("Mobile number").fill(phone);
      await form.getByLabel("Address (optional)").fill("   ");
      await form.getByRole("button", { name: "Save customer" }).click();
    };
    await addCustomer("Ravi Kumar", "9876543210");
    await expect.poll(() => noticeLine(page).textContent()).toBe("Customer added.");
    expect(creates[0]).toEqual({
      input: {
        name: "Ravi Kumar",
        phone: "9876543210",
        customerType: "regular",
      },
    });
    // The new customer is selected and shown beside the list.
    const detail = page.getByRole("region", { name: "Ravi Kumar" });
    await detail.getByText("No orders yet.").waitFor();
    await detail.getByText("Billed leaves out cancelled orders.").waitFor();

    await addCustomer("  ravi kumar ", "+91 98765 43210");
    await expect
      .poll(() => errorLine(page).textContent())
      .toBe("A customer with this name and phone number already exists.");
    await page.getByRole("button", { name: "Cancel" }).click();
    await addCustomer("Meera Shah", "9123456780");
    await expect.poll(() => row(page, "Meera Shah").count()).toBe(1);

    // Each keystroke asks again; a reply overtaken by a newer one is not shown.
    const search = page.getByLabel("Search customers");
    const held = await holdCommand(page, "counter_list_customers");
    await search.pressSequentially("me");
    await expect.poll(() => held.count()).toBe(2);
    await held.release();
    await expect.poll(() => page.getByRole("row").count()).toBe(2);
    await expect(row(page, "Meera Shah").count()).resolves.toBe(1);
    await search.fill("50%");
    await page.getByText("No customer matches that search.").waitFor();
    await search.fill("");
    await screenshot(page, "office-customers");

    await row(page, "Ravi Kumar").getByRole("button", { name: "Ravi Kumar" }).click();
    await detail.getByRole("button", { name: "Edit" }).click();
    const edit = page.getByRole("form", { name: "Edit customer" });
    await edit.getByLabel("Customer type").selectOption({ label: "Student" });
    await edit.getByLabel("Notes (optional)").fill("Starch on shirts");
    await edit.getByRole("button", { name: "Save customer" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Customer updated.");
    await detail.getByText("Starch on shirts").waitFor();
    await expect(detail.getByText(/ · Student$/).count()).resolves.toBe(1);

    await detail.getByRole("button", { name: "Delete", exact: true }).click();
    await detail.getByLabel("Reason").fill("Moved away");
    await detail.getByRole("button", { name: "Confirm delete" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Customer deleted.");
    await expect.poll(() => row(page, "Ravi Kumar").count()).toBe(0);
    await expect(detail.count()).resolves.toBe(0);
    await page.close();
  });

  it("shows staff no delete control", async () => {
    const page = await openSection("staff", "Customers");
    await row(page, "Meera Shah").getByRole("button", { name: "Meera Shah" }).click();
    const detail = page.getByRole("region", { name: "Meera Shah" });
    await detail.getByRole("button", { name: "Edit" }).waitFor();
    await expect(detail.getByRole("button", { name: "Delete" }).count()).resolves.toBe(0);
    await page.close();
  });
});

describe("the expenses screen", () => {
  it("records an expense, shows the month's totals and deletes it", async () => {
    const page = await openSection("admin", "Expenses");
    await page.getByText("No expenses in these dates.").waitFor();
    await expect(statValue(page, "Total spent")).resolves.toBe("₹0.00");

    const creates = sentArgs(page, "counter_create_expense");
    await page.getByRole("button", { name: "Add expense" }).click();
    const form = page.getByRole("form", { name: "Add expense" });
    await form.getByLabel("Category").fill("Rent");
    for (const amount of ["", "0", "250.505", "₹250", "-5"]) {
      await form.getByLabel("Amount (₹)").fill(amount);
      await form.getByRole("button", { name: "Save expense" }).click();
      await expect
        .poll(() => errorLine(page).textContent())
        .toBe("Enter an amount above zero, like 250 or 250.50.");
    }
    expect(creates).toHaveLength(0);

    await form.getByLabel("Category").fill("  ");
    await form.getByLabel("Amount (₹)").fill("250.5");
    await form.getByRole("button", { name: "Save expense" }).click();
    await expect.poll(() => errorLine(page).textContent()).toBe("Category is required.");

    await form.getByLabel("Category").fill(" Rent ");
    await form.getByLabel("Paid by").selectOption({ label: "UPI" });
    await form.getByLabel("Description (optional)").fill("   ");
    await form.getByRole("button", { name: "Save expense" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Expense recorded.");
    expect(creates[1]).toEqual({
      input: {
        expenseDate: expect.stringMatching(/^\d{4}-\d{2}-\d{2}$/),
        category: "Rent",
        amountMinor: 25050,
        paymentMethod: "upi",
      },
    });
    await expect.poll(() => statValue(page, "Total spent")).toBe("₹250.50");
    await expect
      .poll(async () => (await row(page, "Rent").getByRole("cell").allTextContents()).slice(1, 6))
      .toEqual(["Rent", "—", "UPI", "₹250.50", "Asha Admin"]);
    await expect(
      page.getByLabel("Category").first().locator("option").allTextContents(),
    ).resolves.toEqual(["All categories", "Rent"]);
    await screenshot(page, "office-expenses");

    // All time sends no dates.
    const lists = sentArgs(page, "counter_list_expenses");
    await page
      .getByRole("group", { name: "Date range" })
      .getByRole("button", { name: "All time" })
      .click();
    await expect.poll(() => lists.length).toBeGreaterThan(0);
    expect(lists[lists.length - 1]).toEqual({ filter: {} });

    const expense = row(page, "Rent");
    await expense.getByRole("button", { name: "Delete", exact: true }).click();
    await expect(expense.getByRole("group").getAttribute("aria-label")).resolves.toMatch(
      /^Delete this ₹250\.50 Rent expense \(profit for .+ will change\)$/,
    );
    await expense.getByLabel("Reason").fill("Entered twice");
    await expense.getByRole("button", { name: "Confirm delete" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Expense deleted.");
    await expect.poll(() => statValue(page, "Total spent")).toBe("₹0.00");
    await page.close();
  });

  it("shows staff no actions column", async () => {
    await invoke(run.bridge, "counter_lock");
    const page = await openSection("staff", "Expenses");
    await page.getByRole("button", { name: "Add expense" }).click();
    const form = page.getByRole("form", { name: "Add expense" });
    await form.getByLabel("Category").fill("Detergent");
    await form.getByLabel("Amount (₹)").fill("99");
    await form.getByRole("button", { name: "Save expense" }).click();
    await row(page, "Detergent").waitFor();
    await expect(page.getByRole("columnheader", { name: "Actions" }).count()).resolves.toBe(0);
    await expect(
      row(page, "Detergent").getByRole("button", { name: "Delete" }).count(),
    ).resolves.toBe(0);
    await page.close();
  });
});
