// The options page: the quality of "Add to downloads", and whether the
// browser's own downloads of media files go to the program instead.
import { QUALITIES, loadSettings, saveSettings } from "./settings.js";

const text = (name) => chrome.i18n.getMessage(name);
const quality = document.getElementById("quality");
const takeOver = document.getElementById("take-over");
const extensions = document.getElementById("extensions");
const status = document.getElementById("status");
const DOWNLOADS = { permissions: ["downloads"] };

function fillTexts() {
  for (const element of document.querySelectorAll("[data-text]")) {
    element.textContent = text(element.dataset.text);
  }
  for (const name of QUALITIES) {
    const option = document.createElement("option");
    option.value = name;
    option.textContent = text(`quality_${name}`);
    quality.append(option);
  }
}

async function show() {
  const settings = await loadSettings();
  quality.value = settings.quality;
  // The choice holds only while the permission does.
  takeOver.checked = settings.takeOverDownloads &&
    (await chrome.permissions.contains(DOWNLOADS));
  extensions.value = settings.mediaExtensions;
  extensions.disabled = !takeOver.checked;
}

async function saved(changes) {
  await saveSettings(changes);
  status.textContent = text("optionsSaved");
}

quality.addEventListener("change", () => saved({ quality: quality.value }));

takeOver.addEventListener("change", async () => {
  // Asked for only now, from the user's own click.
  const granted = takeOver.checked
    ? await chrome.permissions.request(DOWNLOADS)
    : !(await chrome.permissions.remove(DOWNLOADS));
  takeOver.checked = takeOver.checked && granted;
  extensions.disabled = !takeOver.checked;
  await saved({ takeOverDownloads: takeOver.checked });
});

extensions.addEventListener("change",
  () => saved({ mediaExtensions: extensions.value }));

fillTexts();
show();
