// The user's choices, kept in the browser's storage, with their defaults.
// Shared by the background script and the options page.

export const QUALITIES = ["best", "2160p", "1440p", "1080p", "720p", "480p",
  "360p", "audio"];

export const DEFAULT_SETTINGS = Object.freeze({
  quality: "best",
  takeOverDownloads: false,
  mediaExtensions: "mp4, m4v, webm, mkv, mov, avi, mp3, m4a, ogg, opus, flac, wav"
});

export async function loadSettings() {
  const stored = await chrome.storage.local.get(Object.keys(DEFAULT_SETTINGS));
  return { ...DEFAULT_SETTINGS, ...stored };
}

export function saveSettings(changes) {
  return chrome.storage.local.set(changes);
}

// "mp4, .WebM  mkv" -> ["mp4", "webm", "mkv"]
export function extensionList(text) {
  return text.split(/[\s,;]+/)
    .map((word) => word.replace(/^\./, "").toLowerCase())
    .filter((word) => /^[a-z0-9]+$/.test(word));
}
