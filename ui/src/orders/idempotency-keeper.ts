import { newRequestKey } from "../shell/request-key";

// One request key per payment text: a retry of the same text reuses the key, so the core records
// the payment once; any other text, or a rotation after the payment is settled, makes a new key.
export class IdempotencyKeeper {
  private key = "";
  private text = "";

  keyFor(text: string): string {
    if (this.key === "" || text !== this.text) {
      this.key = newRequestKey();
      this.text = text;
    }
    return this.key;
  }

  rotate(): void {
    this.key = "";
    this.text = "";
  }
}
