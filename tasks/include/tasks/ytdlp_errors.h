// yt-dlp's error lines as a person would say them: the common failures as
// one sentence each, the rest without yt-dlp's request to report it to
// its tracker (which a user of this program cannot act on).
#ifndef TASKS_YTDLP_ERRORS_H
#define TASKS_YTDLP_ERRORS_H

#include <string>

// One sentence for an "ERROR: ..." line of yt-dlp's.
std::string ReadableYtdlpError(const std::string& errorLine);

// The line for the day's log: yt-dlp's error line without the report
// request, and every address without its query, which may carry a
// signature or a token.
std::string LoggableYtdlpError(const std::string& errorLine);

// Whether yt-dlp's error line says the disk is full.
bool SaysDiskFull(const std::string& errorLine);

// The option that a line of yt-dlp's says it does not know ("yt-dlp:
// error: no such option: --embed-chapters"); empty for any other line.
std::string UnknownOption(const std::string& line);
// The cause of a failure for that option, naming it and the version.
std::string UnknownOptionCause(const std::string& option,
                               const std::string& version);

#endif
