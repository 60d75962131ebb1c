import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { CounterApp } from "./CounterApp";
import "../shell/theme.css";

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("The desktop app root element is missing.");

createRoot(rootElement).render(
  <StrictMode>
    <CounterApp />
  </StrictMode>,
);
