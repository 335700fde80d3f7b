/*
 * Ties each quality to its name, caption and height limit in one table, and picks streams by it in
 * two ways. FormatSelectionFor writes the wish as a yt-dlp format expression; ChoiceForQuality
 * picks from a list by reading the labels. Both aim at the best picture within the limit and, when
 * none fits, go to the low end of what there is.
 */
#include "tasks/quality_choice.h"

#include <climits>

namespace {

struct QualityRow {
  Quality quality;
  const char* name;
  const char* caption;
  int height;  // the highest picture wanted; 0 for no limit
};

// RowOf falls back to the first row, and AllQualities and QualityNames keep this order.
const QualityRow kQualities[] = {
    {Quality::kBest, "best", "Best", 0},
    {Quality::k2160p, "2160p", "2160p", 2160},
    {Quality::k1440p, "1440p", "1440p", 1440},
    {Quality::k1080p, "1080p", "1080p", 1080},
    {Quality::k720p, "720p", "720p", 720},
    {Quality::k480p, "480p", "480p", 480},
    {Quality::k360p, "360p", "360p", 360},
    {Quality::kAudio, "audio", "Audio only", 0},
};

const QualityRow& RowOf(Quality quality) {
  for (const QualityRow& row : kQualities) {
    if (row.quality == quality) return row;
  }
  return kQualities[0];
}

// What a label's first word says of the picture: "1280x720 mp4" and
// "720p mp4" are 720 high; 0 when it tells no height.
int HeightOfLabel(const wxString& label) {
  const wxString first = label.BeforeFirst(' ');
  const wxString digits =
      first.Contains("x") ? first.AfterFirst('x') : first.BeforeLast('p');
  // "1080p60" gives 1080, as the text before the last p is read; a word with neither x nor p
  // leaves no digits and gives 0.
  unsigned long height = 0;
  if (digits.empty() || !digits.ToULong(&height) || height > INT_MAX) return 0;
  return static_cast<int>(height);
}

bool IsAudio(const StreamChoice& choice) {
  return choice.label.Lower().StartsWith("audio");
}

std::size_t AudioChoice(const std::vector<StreamChoice>& choices) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (IsAudio(choices[i])) return i;
  }
  return 0;
}

// Whether a picture of height a fits a limit better than one of height b:
// within the limit the higher, above it the lower, and any within before
// any above.
bool FitsBetter(int a, int b, int limit) {
  const bool aWithin = limit == 0 || a <= limit;
  const bool bWithin = limit == 0 || b <= limit;
  if (aWithin != bWithin) return aWithin;
  return aWithin ? a > b : a < b;
}

// With a limit of 720 and heights 1080, 480 and 720, best moves from the first to the second to
// the third. On a tie the earlier one stays. When no label tells a height the first picture is
// taken, and 0 when there is no picture.
std::size_t PictureChoice(const std::vector<StreamChoice>& choices, int limit) {
  std::optional<std::size_t> best;
  std::optional<std::size_t> firstPicture;
  int bestHeight = 0;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (IsAudio(choices[i])) continue;
    if (!firstPicture) firstPicture = i;
    const int height = HeightOfLabel(choices[i].label);
    if (height == 0) continue;
    if (!best || FitsBetter(height, bestHeight, limit)) {
      best = i;
      bestHeight = height;
    }
  }
  return best.value_or(firstPicture.value_or(0));
}

}  // namespace

std::optional<Quality> QualityNamed(const wxString& name) {
  for (const QualityRow& row : kQualities) {
    // Case is ignored, and the name is compared, not the caption: "AUDIO" is found, "Audio only"
    // is not.
    if (name.IsSameAs(row.name, false)) return row.quality;
  }
  return std::nullopt;
}

wxString QualityName(Quality quality) {
  return RowOf(quality).name;
}

wxString QualityCaption(Quality quality) {
  return RowOf(quality).caption;
}

std::vector<Quality> AllQualities() {
  std::vector<Quality> all;
  for (const QualityRow& row : kQualities) all.push_back(row.quality);
  return all;
}

wxString QualityNames() {
  wxString names;
  for (const QualityRow& row : kQualities) {
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

std::string FormatSelectionFor(Quality quality, bool ffmpegAvailable) {
  if (quality == Quality::kAudio) return "ba/b";
  const int height = RowOf(quality).height;
  if (height == 0) return ffmpegAvailable ? "bv*+ba/b" : "b";
  const std::string within = "[height<=" + std::to_string(height) + "]";
  // For 720 with ffmpeg this gives "bv*[height<=720]+ba/b[height<=720]/wv*+ba/w", its alternatives
  // tried from left to right. Joining picture and sound with + needs ffmpeg, so without it just
  // formats that hold both are asked for.
  return ffmpegAvailable ? "bv*" + within + "+ba/b" + within + "/wv*+ba/w"
                         : "b" + within + "/w";
}

// An empty list gives 0 too, so the caller has to rule that out before using the result as an
// index.
std::size_t ChoiceForQuality(const std::vector<StreamChoice>& choices,
                             Quality quality) {
  if (quality == Quality::kAudio) return AudioChoice(choices);
  return PictureChoice(choices, RowOf(quality).height);
}
