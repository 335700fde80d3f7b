// Hands pages, links and media from the browser to Brisko Clip Fetcher
// through its native messaging host. One message a request: the host
// checks it, hands it to the program and answers in one sentence.
import { HOST } from "./program.js";
import { extensionList, loadSettings } from "./settings.js";

const MENU_OPEN = "open";
const MENU_ADD = "add";

const text = (name) => chrome.i18n.getMessage(name);

function isWebAddress(address) {
  return typeof address === "string" && /^https?:\/\//i.test(address);
}

// What a context menu click means: the link, else the media's own
// address, else (a stream the page builds itself, blob:) the page.
function addressOf(info, tab) {
  if (info.linkUrl) return info.linkUrl;
  if (isWebAddress(info.srcUrl)) return info.srcUrl;
  return info.pageUrl ?? tab?.url;
}

async function showProblem(sentence, offerInstall) {
  await chrome.action.setBadgeBackgroundColor({ color: "#c62828" });
  await chrome.action.setBadgeText({ text: "!" });
  await chrome.action.setTitle({ title: sentence });
  if (offerInstall) {
    const page = new URL(chrome.runtime.getURL("problem.html"));
    page.searchParams.set("reason", sentence);
    await chrome.tabs.create({ url: page.href });
  }
}

async function clearProblem() {
  await chrome.action.setBadgeText({ text: "" });
  await chrome.action.setTitle({ title: text("actionTitle") });
}

// Sends one message; the program's reason, or the browser's when the
// host could not be reached, is shown on the button.
async function send(message) {
  let reply;
  try {
    reply = await chrome.runtime.sendNativeMessage(HOST, message);
  } catch {
    return showProblem(text("problemNotConnected"), true);
  }
  if (reply?.ok) return clearProblem();
  return showProblem(reply?.error ?? text("problemNoAnswer"), false);
}

async function openInNewTask(address) {
  return send({ type: "open", url: address });
}

async function addToDownloads(address) {
  const { quality } = await loadSettings();
  return send({ type: "add", url: address, quality });
}

chrome.runtime.onInstalled.addListener(() => {
  const contexts = ["link", "video", "audio", "page"];
  chrome.contextMenus.create({ id: MENU_OPEN, title: text("menuOpen"),
    contexts });
  chrome.contextMenus.create({ id: MENU_ADD, title: text("menuAdd"),
    contexts });
});

chrome.contextMenus.onClicked.addListener((info, tab) => {
  const address = addressOf(info, tab);
  if (info.menuItemId === MENU_OPEN) openInNewTask(address);
  if (info.menuItemId === MENU_ADD) addToDownloads(address);
});

chrome.action.onClicked.addListener((tab) => openInNewTask(tab.url));

chrome.commands.onCommand.addListener((command, tab) => {
  if (command === "open-page") openInNewTask(tab?.url);
  if (command === "add-page") addToDownloads(tab?.url);
});

// Taking over the browser's own downloads of media files, when the user
// turned it on (and granted the optional "downloads" permission).
function isMediaDownload(item, extensions) {
  if (/^(video|audio)\//i.test(item.mime ?? "")) return true;
  const path = new URL(item.finalUrl || item.url).pathname;
  const dot = path.lastIndexOf(".");
  return dot >= 0 && extensions.includes(path.slice(dot + 1).toLowerCase());
}

// Addresses handed back to the browser after the program refused them.
const givenBack = new Set();

async function takeOver(item) {
  const address = item.finalUrl || item.url;
  if (givenBack.delete(address) || !isWebAddress(address)) return;
  const settings = await loadSettings();
  if (!settings.takeOverDownloads ||
      !isMediaDownload(item, extensionList(settings.mediaExtensions))) {
    return;
  }
  await chrome.downloads.cancel(item.id);
  await chrome.downloads.erase({ id: item.id });
  const reply = await chrome.runtime
    .sendNativeMessage(HOST, { type: "add", url: address,
      quality: settings.quality })
    .catch(() => null);
  if (reply?.ok) return clearProblem();
  givenBack.add(address);
  await chrome.downloads.download({ url: address });
  return showProblem(reply?.error ?? text("problemNotConnected"), !reply);
}

function listenToDownloads() {
  if (chrome.downloads && !chrome.downloads.onCreated.hasListener(takeOver)) {
    chrome.downloads.onCreated.addListener(takeOver);
  }
}

listenToDownloads();
chrome.permissions.onAdded.addListener(listenToDownloads);
