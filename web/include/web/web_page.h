// The one rule of what is a web page rather than the media a task asked
// for, shared by the engine (before a byte of an answer is written) and the
// program (what yt-dlp's own downloader wrote): a type that names HTML, or
// first bytes that open an HTML document whatever the type claims.
#ifndef WEB_WEB_PAGE_H
#define WEB_WEB_PAGE_H

#include <cstddef>
#include <string>

namespace clipcore {

// text/html or application/xhtml+xml, with any parameters.
bool IsWebPageType(const std::string& contentType);

enum class PageSniff { kPage, kNotPage, kUndecided };
// What the first bytes of a body say: an HTML document (after optional
// whitespace or a byte-order mark, "<!DOCTYPE html", "<html" or "<head" in
// any case) or not; undecided while they could still begin one, which
// then only more bytes or the body's end settle (its end: not a page).
PageSniff SniffWebPage(const char* data, std::size_t size);

}  // namespace clipcore

#endif
