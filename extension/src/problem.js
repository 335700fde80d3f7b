// Says why the program could not be reached, and where to get it.
import { INSTALL_PAGE } from "./program.js";

const text = (name) => chrome.i18n.getMessage(name);

for (const element of document.querySelectorAll("[data-text]")) {
  element.textContent = text(element.dataset.text);
}
document.getElementById("reason").textContent =
  new URL(location.href).searchParams.get("reason") ?? "";
document.getElementById("install").href = INSTALL_PAGE;
