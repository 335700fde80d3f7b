// Quality: what a user asks for without seeing the streams (the command
// line's --quality), and the offered stream that fits it. Window-free.
#ifndef TASKS_QUALITY_CHOICE_H
#define TASKS_QUALITY_CHOICE_H

#include <wx/string.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tasks/stream_choice.h"

enum class Quality {
  kBest,
  k2160p,
  k1440p,
  k1080p,
  k720p,
  k480p,
  k360p,
  kAudio
};

// The quality a name stands for: "best", "2160p" … "360p", "audio"; any
// case.
std::optional<Quality> QualityNamed(const wxString& name);
// The name of quality, as QualityNamed reads it.
wxString QualityName(Quality quality);
// The names, for a message: "best, 2160p, …, audio".
wxString QualityNames();
// What a list of qualities shows: "Best", "1080p", "Audio only".
wxString QualityCaption(Quality quality);
// Every quality, best first.
std::vector<Quality> AllQualities();

// yt-dlp's format selection for quality, which yt-dlp resolves when the
// download starts: the best within the height, else the smallest above
// it; merged from the best video and audio where ffmpeg can join them.
std::string FormatSelectionFor(Quality quality, bool ffmpegAvailable);

// The stream of choices (not empty) that fits quality: the highest picture
// at most that high, else the lowest above it; for audio the audio stream;
// when the labels tell no height or nothing fits, the first stream.
std::size_t ChoiceForQuality(const std::vector<StreamChoice>& choices,
                             Quality quality);

#endif
