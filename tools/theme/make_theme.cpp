// Draws the installation's theme: every picture of Themes/default.zip and
// the busy animation Themes/animate.gif, the same of the high-contrast look
// in Themes/high-contrast/, Themes/face.xml with the rectangles that fit
// them, the product configuration option.cfg and the program's icon for
// desktops (PNG) and for Windows (ICO).
//   make_theme OUTPUT_FOLDER PRODUCT_SITE [--originals-only]
// The archive holds each picture also drawn for larger screens, unless
// --originals-only (a theme as a third party may make it, for the tests).
// Needs no display: pictures are drawn into images with a graphics context.
#include <wx/anidecod.h>
#include <wx/brush.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/pen.h>
#include <wx/quantize.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "window/base/picture_scales.h"
#include "window/base/theme_palette.h"

namespace {

using palette::kOutside;
using palette::Palette;

// How a button looks: at rest, pointed at, or held down.
enum class ButtonState { kNormal, kCurrent, kPressed };
// In the same order as kStateNames: AddButtonSet reads both with one index, so a state added here
// needs its name at the same place there.
const ButtonState kStates[] = {ButtonState::kNormal, ButtonState::kCurrent,
                               ButtonState::kPressed};
// These words end up in the names of the picture files, as in close-current.png, and the program
// asks for the pictures by those names.
const char* const kStateNames[] = {"normal", "current", "pressed"};

// The colour a share of the way from a to b: 0 gives a, 1 gives b. A channel going from 0 to 255
// by 0.25 becomes 63.75, rounded to 64. The share has to stay within 0 and 1, or a channel could
// leave the range of a byte.
wxColour Mix(const wxColour& a, const wxColour& b, double share) {
  auto channel = [share](int x, int y) {
    return static_cast<unsigned char>(std::lround(x + (y - x) * share));
  };
  return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()),
                  channel(a.Blue(), b.Blue()));
}

// Pointed at, a colour goes 18 percent towards the look's text colour; pressed, it goes 25 percent
// towards its night colour. Both ends come from the palette, so the effect follows the look.
wxColour ForState(const Palette& colours, const wxColour& base,
                  ButtonState state) {
  switch (state) {
    case ButtonState::kCurrent:
      return Mix(base, colours.onColour, 0.18);
    case ButtonState::kPressed:
      return Mix(base, colours.night, 0.25);
    default:
      return base;
  }
}

using Painter = std::function<void(wxGraphicsContext&)>;

// Draws pictures of a look at a number of pixels per layout unit: every
// coordinate and size given to it and to its painters is in layout units,
// so one drawing makes the original and its sharper copies alike.
class Sheet {
 public:
  // The palette is kept by reference and has to outlive the sheet.
  Sheet(double scale, const Palette& colours)
      : scale_(scale), colours_(colours) {}

  const Palette& Colours() const { return colours_; }

  // A picture to draw a shape on: alpha is cleared for each pixel, so what no painter touches
  // stays see-through. The size is widened before the multiplication, as the byte count of a large
  // picture could exceed an int.
  wxImage Transparent(int width, int height) const {
    const wxSize size = Pixels(width, height);
    wxImage image(size);
    image.InitAlpha();
    memset(image.GetAlpha(), 0, static_cast<size_t>(size.x) * size.y);
    return image;
  }

  // A picture filled with one colour. It still carries an alpha channel, set to full;
  // WriteAnimation has to take it off again.
  wxImage Opaque(int width, int height, const wxColour& colour) const {
    const wxSize size = Pixels(width, height);
    wxImage image(size);
    image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
    image.InitAlpha();
    memset(image.GetAlpha(), 255, static_cast<size_t>(size.x) * size.y);
    return image;
  }

  // The drawing reaches the image when the context is destroyed, here at the end of the call, so
  // the image must not be read from inside a painter. Each call starts with a new context: pens,
  // brushes and clips do not carry over, but the pixels do, and several calls on one image lay
  // their drawings over each other.
  void Paint(wxImage& image, const Painter& painter) const {
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    gc->SetInterpolationQuality(wxINTERPOLATION_BEST);
    // From here on a unit of the painter is scale_ pixels, for line widths and text as well.
    gc->Scale(scale_, scale_);
    painter(*gc);
  }

 private:
  // Each side is rounded to the nearest whole pixel: 45 units at a scale of 1.5 are 67.5, so 68
  // pixels.
  wxSize Pixels(int width, int height) const {
    return wxSize(static_cast<int>(std::lround(width * scale_)),
                  static_cast<int>(std::lround(height * scale_)));
  }

  double scale_;
  const Palette& colours_;
};

// The family is the fallback: where the named face is not installed, another sans serif font is
// taken. Text widths may then differ, which is why the callers measure before they draw.
wxFont UiFont(int points, bool bold) {
  wxFontInfo info(points);
  info.FaceName("DejaVu Sans").Family(wxFONTFAMILY_SWISS);
  if (bold) info.Bold();
  return wxFont(info);
}

void CentredText(wxGraphicsContext& gc, const wxString& text,
                 const wxRect2DDouble& box, const wxFont& font,
                 const wxColour& colour) {
  // The font has to be set before the text is measured, since the extent is that of the current
  // font.
  gc.SetFont(font, colour);
  double width = 0, height = 0;
  gc.GetTextExtent(text, &width, &height);
  // Text larger than its box sticks out equally on both sides; nothing is cut or shrunk here.
  gc.DrawText(text, box.m_x + (box.m_width - width) / 2,
              box.m_y + (box.m_height - height) / 2);
}

// A vertical gradient fill of a rounded rectangle.
void Pill(wxGraphicsContext& gc, double x, double y, double w, double h,
          double radius, const wxColour& top, const wxColour& bottom,
          const wxColour& border) {
  gc.SetBrush(gc.CreateLinearGradientBrush(x, y, x, y + h, top, bottom));
  // A colour that is not valid means no border. The pen has to be cleared in that case, or the one
  // used last would draw the outline.
  gc.SetPen(border.IsOk() ? gc.CreatePen(wxGraphicsPenInfo(border, 1.0))
                          : wxGraphicsPen());
  // Moved in by half a unit, so that the border, one unit wide, stays inside the rectangle asked
  // for. With x 1 and w 78 its middle runs from 1.5 to 78.5, and the line covers 1 to 79.
  gc.DrawRoundedRectangle(x + 0.5, y + 0.5, w - 1, h - 1, radius);
}

// --- Glyphs, drawn in a square of side s at (x, y) ---

void GlyphDownload(wxGraphicsContext& gc, double x, double y, double s,
                   const wxColour& c) {
  // The outline of an arrow pointing down, in fractions of the side: a shaft 0.24 wide, a head
  // 0.60 wide and its tip at 0.76. Closing the path joins the last corner to the first.
  wxGraphicsPath arrow = gc.CreatePath();
  arrow.MoveToPoint(x + s * 0.38, y + s * 0.12);
  arrow.AddLineToPoint(x + s * 0.62, y + s * 0.12);
  arrow.AddLineToPoint(x + s * 0.62, y + s * 0.45);
  arrow.AddLineToPoint(x + s * 0.80, y + s * 0.45);
  arrow.AddLineToPoint(x + s * 0.50, y + s * 0.76);
  arrow.AddLineToPoint(x + s * 0.20, y + s * 0.45);
  arrow.AddLineToPoint(x + s * 0.38, y + s * 0.45);
  arrow.CloseSubpath();
  // No outline: the bar under the arrow would otherwise be stroked with whatever pen was in use.
  gc.SetPen(wxGraphicsPen());
  gc.SetBrush(wxBrush(c));
  gc.FillPath(arrow);
  gc.DrawRoundedRectangle(x + s * 0.18, y + s * 0.82, s * 0.64, s * 0.09,
                          s * 0.04);
}

void GlyphPause(wxGraphicsContext& gc, double x, double y, double s,
                const wxColour& c) {
  gc.SetPen(wxGraphicsPen());
  gc.SetBrush(wxBrush(c));
  // The two bars mirror each other about the middle: 0.24 to 0.42 and 0.58 to 0.76 of the side.
  gc.DrawRoundedRectangle(x + s * 0.24, y + s * 0.18, s * 0.18, s * 0.64,
                          s * 0.05);
  gc.DrawRoundedRectangle(x + s * 0.58, y + s * 0.18, s * 0.18, s * 0.64,
                          s * 0.05);
}

// Strokes one connected line through the points, with round ends and corners that reach half the
// width beyond them. Its pen stays set in the context, so a caller that fills a shape afterwards
// has to clear it first.
void StrokeLines(wxGraphicsContext& gc, const wxColour& c, double width,
                 std::initializer_list<wxPoint2DDouble> points) {
  gc.SetPen(gc.CreatePen(
      wxGraphicsPenInfo(c, width).Cap(wxCAP_ROUND).Join(wxJOIN_ROUND)));
  wxGraphicsPath path = gc.CreatePath();
  bool first = true;
  for (const auto& point : points) {
    if (first) {
      // The first point starts the line; a segment needs a point before it.
      path.MoveToPoint(point);
    } else {
      path.AddLineToPoint(point);
    }
    first = false;
  }
  gc.StrokePath(path);
}

void GlyphCross(wxGraphicsContext& gc, double x, double y, double s,
                const wxColour& c) {
  // Two calls, because one list of points would also connect the end of the first stroke with the
  // start of the second.
  StrokeLines(gc, c, s * 0.14,
              {{x + s * 0.28, y + s * 0.28}, {x + s * 0.72, y + s * 0.72}});
  StrokeLines(gc, c, s * 0.14,
              {{x + s * 0.72, y + s * 0.28}, {x + s * 0.28, y + s * 0.72}});
}

void GlyphCheck(wxGraphicsContext& gc, double x, double y, double s,
                const wxColour& c) {
  // One line with its corner at the lowest point, so the round join keeps the bend smooth.
  StrokeLines(gc, c, s * 0.14,
              {{x + s * 0.24, y + s * 0.52},
               {x + s * 0.43, y + s * 0.70},
               {x + s * 0.76, y + s * 0.32}});
}

void GlyphPlus(wxGraphicsContext& gc, double x, double y, double s,
               const wxColour& c) {
  StrokeLines(gc, c, s * 0.13,
              {{x + s * 0.5, y + s * 0.2}, {x + s * 0.5, y + s * 0.8}});
  StrokeLines(gc, c, s * 0.13,
              {{x + s * 0.2, y + s * 0.5}, {x + s * 0.8, y + s * 0.5}});
}

void GlyphMinus(wxGraphicsContext& gc, double x, double y, double s,
                const wxColour& c) {
  // Lower than the middle, at 0.62 of the height.
  StrokeLines(gc, c, s * 0.12,
              {{x + s * 0.25, y + s * 0.62}, {x + s * 0.75, y + s * 0.62}});
}

void GlyphSquare(wxGraphicsContext& gc, double x, double y, double s,
                 const wxColour& c) {
  // The first corner is given again at the end, since StrokeLines does not close its path.
  StrokeLines(gc, c, s * 0.1,
              {{x + s * 0.28, y + s * 0.28},
               {x + s * 0.72, y + s * 0.28},
               {x + s * 0.72, y + s * 0.72},
               {x + s * 0.28, y + s * 0.72},
               {x + s * 0.28, y + s * 0.28}});
}

// Two windows, one behind the other: back to the size before.
void GlyphRestore(wxGraphicsContext& gc, double x, double y, double s,
                  const wxColour& c) {
  // The window behind, without the parts the front one hides: the line starts on the front
  // window's top edge and ends on its right edge. Both are mere outlines, so a whole square here
  // would show through.
  StrokeLines(gc, c, s * 0.09,
              {{x + s * 0.36, y + s * 0.36},
               {x + s * 0.36, y + s * 0.24},
               {x + s * 0.76, y + s * 0.24},
               {x + s * 0.76, y + s * 0.64},
               {x + s * 0.64, y + s * 0.64}});
  StrokeLines(gc, c, s * 0.09,
              {{x + s * 0.24, y + s * 0.36},
               {x + s * 0.64, y + s * 0.36},
               {x + s * 0.64, y + s * 0.76},
               {x + s * 0.24, y + s * 0.76},
               {x + s * 0.24, y + s * 0.36}});
}

void GlyphTrash(wxGraphicsContext& gc, double x, double y, double s,
                const wxColour& c) {
  gc.SetPen(wxGraphicsPen());
  gc.SetBrush(wxBrush(c));
  // The lid, then the handle, which overlaps it by 0.02 of the side so that no gap shows, then the
  // body, set apart from the lid by 0.04.
  gc.DrawRoundedRectangle(x + s * 0.18, y + s * 0.20, s * 0.64, s * 0.10,
                          s * 0.04);
  gc.DrawRoundedRectangle(x + s * 0.40, y + s * 0.12, s * 0.20, s * 0.10,
                          s * 0.03);
  gc.DrawRoundedRectangle(x + s * 0.25, y + s * 0.34, s * 0.50, s * 0.54,
                          s * 0.07);
}

void GlyphSweep(wxGraphicsContext& gc, double x, double y, double s,
                const wxColour& c) {
  // Three lines of a list, shorter at the right to leave room for the cross.
  for (double row : {0.28, 0.5, 0.72}) {
    StrokeLines(gc, c, s * 0.1,
                {{x + s * 0.2, y + s * row}, {x + s * 0.62, y + s * row}});
  }
  // The cross gets a smaller square of its own, 0.6 of the side. Its strokes run from 0.42 + 0.6 *
  // 0.28 = 0.588 to 0.852, so they stay inside the whole glyph.
  GlyphCross(gc, x + s * 0.42, y + s * 0.42, s * 0.6, c);
}

void GlyphGear(wxGraphicsContext& gc, double x, double y, double s,
               const wxColour& c) {
  const double cx = x + s / 2, cy = y + s / 2;
  gc.SetPen(wxGraphicsPen());
  gc.SetBrush(wxBrush(c));
  // Eight discs, 45 degrees apart, on a circle of 0.32 of the side. They reach out to 0.41, past
  // the body's 0.30, and what sticks out forms the teeth.
  for (int tooth = 0; tooth < 8; ++tooth) {
    const double angle = tooth * M_PI / 4;
    gc.DrawEllipse(cx + std::cos(angle) * s * 0.32 - s * 0.09,
                   cy + std::sin(angle) * s * 0.32 - s * 0.09, s * 0.18,
                   s * 0.18);
  }
  gc.DrawEllipse(cx - s * 0.3, cy - s * 0.3, s * 0.6, s * 0.6);
  // The hole shows whatever lies under the button.
  gc.SetCompositionMode(wxCOMPOSITION_CLEAR);
  // This erases rather than paints: it also takes away the round fill that IconButton has drawn
  // before the glyph.
  gc.DrawEllipse(cx - s * 0.12, cy - s * 0.12, s * 0.24, s * 0.24);
  // Back to normal drawing, or what is drawn next in this context would erase as well.
  gc.SetCompositionMode(wxCOMPOSITION_OVER);
}

void GlyphQuestion(wxGraphicsContext& gc, double x, double y, double s,
                   const wxColour& c) {
  gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(c, s * 0.1)));
  // A see-through brush, so that the circle is a ring and keeps what is under it.
  gc.SetBrush(wxBrush(wxTransparentColour));
  gc.DrawEllipse(x + s * 0.12, y + s * 0.12, s * 0.76, s * 0.76);
  // The point size is cut to a whole number: in a title bar button of 26 the glyph is 18.2 wide,
  // and 6.55 becomes 6 points.
  CentredText(gc, "?", wxRect2DDouble(x, y, s, s),
              UiFont(static_cast<int>(s * 0.36), true), c);
}

void GlyphFolder(wxGraphicsContext& gc, double x, double y, double s,
                 const wxColour& c) {
  gc.SetPen(wxGraphicsPen());
  gc.SetBrush(wxBrush(c));
  // The tab first; the body drawn next overlaps its lower part, so that the two join into one
  // shape.
  gc.DrawRoundedRectangle(x + s * 0.1, y + s * 0.22, s * 0.36, s * 0.16,
                          s * 0.05);
  gc.DrawRoundedRectangle(x + s * 0.1, y + s * 0.3, s * 0.8, s * 0.5, s * 0.07);
}

void GlyphFilm(wxGraphicsContext& gc, double x, double y, double s,
               const wxColour& c) {
  gc.SetPen(wxGraphicsPen());
  gc.SetBrush(wxBrush(c));
  // A triangle pointing right, a play mark. DefaultPreview lays it over a disc.
  wxGraphicsPath play = gc.CreatePath();
  play.MoveToPoint(x + s * 0.38, y + s * 0.28);
  play.AddLineToPoint(x + s * 0.72, y + s * 0.5);
  play.AddLineToPoint(x + s * 0.38, y + s * 0.72);
  play.CloseSubpath();
  gc.FillPath(play);
}

// A speed dial whose needle points low: slow mode.
void GlyphSlow(wxGraphicsContext& gc, double x, double y, double s,
               const wxColour& c) {
  gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(c, s * 0.1).Cap(wxCAP_ROUND)));
  gc.SetBrush(wxBrush(wxTransparentColour));
  wxGraphicsPath dial = gc.CreatePath();
  // Angles grow clockwise here, as y points down: from the left end over the top to the right end,
  // the upper half of a circle.
  dial.AddArc(x + s * 0.5, y + s * 0.62, s * 0.38, M_PI, 2 * M_PI, true);
  gc.StrokePath(dial);
  // The needle, from the dial's centre to the left and a little up.
  StrokeLines(gc, c, s * 0.1,
              {{x + s * 0.5, y + s * 0.62}, {x + s * 0.27, y + s * 0.44}});
  // StrokeLines has left its pen set; the hub is to be filled without an outline.
  gc.SetPen(wxGraphicsPen());
  gc.SetBrush(wxBrush(c));
  // Centred on the needle's foot: 0.42 + 0.08 = 0.50 across and 0.54 + 0.08 = 0.62 down.
  gc.DrawEllipse(x + s * 0.42, y + s * 0.54, s * 0.16, s * 0.16);
}

using Glyph = void (*)(wxGraphicsContext&, double, double, double,
                       const wxColour&);

// --- Pictures ---

using Drawing = std::function<wxImage(const Sheet&)>;

// The archive: each picture at its original size and at every scale of
// kPictureScales, named by ScaledPictureName.
class Theme {
 public:
  // Keeps the palette by reference, so it has to outlive the archive being filled.
  Theme(bool withCopies, const Palette& colours)
      : withCopies_(withCopies), colours_(colours) {}

  // Draws at once and does not keep the function, so a drawing may refer to the caller's local
  // variables. Names are not checked for repeats: adding one twice would put two entries into the
  // archive.
  void Add(const wxString& name, const Drawing& draw) {
    AddImage(name, draw(Sheet(1, colours_)));
    if (!withCopies_) return;
    for (double scale : kPictureScales) {
      // Drawn anew from the same function and not enlarged from the original, so edges and text
      // stay sharp.
      AddImage(ScaledPictureName(name, scale), draw(Sheet(scale, colours_)));
    }
  }

  bool WriteArchive(const wxString& path) const {
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    for (const auto& entry : entries_) {
      // The pictures go in in the order they were added, each with the same fixed date, so the
      // time of the build does not get into the archive.
      zip.PutNextEntry(entry.name, wxDateTime(1, wxDateTime::Jan, 2026));
      zip.Write(entry.png.GetData(), entry.png.GetDataLen());
    }
    // The archive is closed before its file, because closing it writes the directory of its
    // entries. A failure of either makes the result false.
    return zip.Close() && file.Close();
  }

 private:
  // The picture is encoded to PNG in memory right away, so that an Entry holds finished bytes and
  // the image can go.
  void AddImage(const wxString& name, const wxImage& image) {
    wxMemoryOutputStream png;
    image.SaveFile(png, wxBITMAP_TYPE_PNG);
    wxMemoryBuffer bytes;
    // A copy, since the stream and its buffer are gone when this method returns.
    bytes.AppendData(png.GetOutputStreamBuffer()->GetBufferStart(),
                     png.GetSize());
    entries_.push_back({name, bytes});
  }

  struct Entry {
    wxString name;
    wxMemoryBuffer png;
  };
  bool withCopies_;
  const Palette& colours_;
  std::vector<Entry> entries_;
};

// The edge of an edged look's button: its text colour, the accent while
// pointed at or pressed; none in other looks.
wxColour EdgeOf(const Palette& colours, ButtonState state) {
  // The null colour fails IsOk, which callers test to fall back: to a darker border in
  // LabelButton, to no outline for the other pictures.
  if (!colours.edged) return wxNullColour;
  return state == ButtonState::kNormal ? colours.onColour : colours.accent;
}

// A labelled button, optionally with a glyph left of the label.
wxImage LabelButton(const Sheet& sheet, int width, int height,
                    const wxString& label, ButtonState state,
                    const wxColour& base, const wxColour& textColour,
                    Glyph glyph = nullptr) {
  const Palette& colours = sheet.Colours();
  wxImage image = sheet.Transparent(width, height);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    const wxColour fill = ForState(colours, base, state);
    // A pressed button sinks by one unit, with its glyph and label. The pill is two units lower
    // than the picture, so it still fits: it covers 1 to height - 1 at rest and 2 to height when
    // pressed.
    const double shift = state == ButtonState::kPressed ? 1 : 0;
    const wxColour edge = EdgeOf(colours, state);
    Pill(gc, 1, 1 + shift, width - 2, height - 2, height / 4.0,
         Mix(fill, colours.onColour, 0.12), fill,
         edge.IsOk() ? edge : Mix(fill, colours.night, 0.3));
    // Larger text on the toolbar's buttons, 44 high, than on the dialogs' buttons of 22 and 28.
    const wxFont font = UiFont(height >= 40 ? 10 : 9, true);
    gc.SetFont(font, textColour);
    double textWidth = 0, textHeight = 0;
    gc.GetTextExtent(label, &textWidth, &textHeight);
    // Without a glyph both its size and the gap are zero, and the sums below centre the label
    // alone.
    const double glyphSize = glyph ? height * 0.5 : 0;
    const double gap = glyph ? 6 : 0;
    // Glyph, gap and label are centred as one group. A button of 112 by 44 with a label 40 wide:
    // (112 - 22 - 6 - 40) / 2 = 22, so the glyph starts at 22 and the label at 22 + 22 + 6 = 50.
    const double start = (width - glyphSize - gap - textWidth) / 2;
    if (glyph) {
      // The label after it relies on the font set above. A glyph that sets a font itself, as
      // GlyphQuestion does, would change the label's look.
      glyph(gc, start, (height - glyphSize) / 2 + shift, glyphSize, textColour);
    }
    gc.DrawText(label, start + glyphSize + gap,
                (height - textHeight) / 2 + shift);
  });
  return image;
}

// A round icon button of the title bar.
wxImage IconButton(const Sheet& sheet, int size, ButtonState state, Glyph glyph,
                   const wxColour& hover) {
  const Palette& colours = sheet.Colours();
  wxImage image = sheet.Transparent(size, size);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    // At rest there is the glyph alone, on a transparent ground; the disc appears when the button
    // is pointed at or pressed.
    if (state != ButtonState::kNormal) {
      const wxColour fill = state == ButtonState::kPressed
                                ? Mix(hover, colours.night, 0.3)
                                : hover;
      const wxColour edge = EdgeOf(colours, state);
      gc.SetPen(edge.IsOk() ? gc.CreatePen(wxGraphicsPenInfo(edge, 1.5))
                            : wxGraphicsPen());
      gc.SetBrush(wxBrush(fill));
      gc.DrawEllipse(1, 1, size - 2, size - 2);
    }
    // A margin of 15 percent on each side: in a button of 20 the glyph fills the square from 3 to
    // 17.
    glyph(gc, size * 0.15, size * 0.15, size * 0.7, colours.onColour);
  });
  return image;
}

wxImage StatusIcon(const Sheet& sheet, Glyph glyph, const wxColour& colour) {
  const Palette& colours = sheet.Colours();
  wxImage image = sheet.Transparent(24, 24);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    const wxColour edge = EdgeOf(colours, ButtonState::kNormal);
    gc.SetPen(edge.IsOk() ? gc.CreatePen(wxGraphicsPenInfo(edge, 1.0))
                          : wxGraphicsPen());
    gc.SetBrush(wxBrush(colour));
    gc.DrawEllipse(1, 1, 22, 22);
    // A glyph of 16 with 4 units around it, in the middle of the 24 unit picture.
    glyph(gc, 4, 4, 16, colours.onColour);
  });
  return image;
}

// A window picture: rounded, opaque, black outside its outline; edged in
// an edged look.
wxImage WindowPicture(const Sheet& sheet, int width, int height, int band,
                      const wxColour& bandColour) {
  const Palette& colours = sheet.Colours();
  // The corners that the rounded shape leaves free keep this colour, and so mark what is outside
  // the window.
  wxImage image = sheet.Opaque(width, height, kOutside);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    gc.SetPen(wxGraphicsPen());
    gc.SetBrush(wxBrush(colours.paper));
    // The body over the whole height; the band is laid over its top afterwards.
    gc.DrawRoundedRectangle(0, 0, width, height, 10);
    gc.SetBrush(gc.CreateLinearGradientBrush(
        0, 0, 0, band, Mix(bandColour, colours.onColour, 0.08), bandColour));
    // The band is the same rounded shape drawn again, cut off at its height. It gets the window's
    // round corners at the top and a straight edge at the bottom.
    gc.Clip(0, 0, width, band);
    gc.DrawRoundedRectangle(0, 0, width, height, 10);
    // The edge below has to go round the whole window, not just the band.
    gc.ResetClip();
    if (colours.edged) {
      // An empty brush, or the outline would be filled and hide the picture.
      gc.SetBrush(wxBrush());
      gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colours.onColour, 1.0)));
      gc.DrawRoundedRectangle(0.5, 0.5, width - 1, height - 1, 10);
    }
  });
  return image;
}

// The places of the main window's parts, in layout units. MainPicture draws by them and FaceXml
// writes them down for the program, so a change here moves the drawn parts and the widgets
// together. The rectangles have to stay inside kWidth by kHeight, as pieces are cut from the
// picture by them.
struct Layout {
  static constexpr int kWidth = 660, kHeight = 520;
  // This and titleButtons share the title band without a gap: 430 + 230 = 660, the full width.
  wxRect titleText{0, 0, 430, 50};
  // Counted from the corner of titleText, not from the window's; titleButtonPoint likewise from
  // that of titleButtons.
  wxPoint titleTextPoint{44, 6};
  wxRect titleButtons{430, 0, 230, 50};
  wxPoint titleButtonPoint{23, 12};
  // The column and row of the face that repeat as the window grows: inside
  // the list, where the face is the same whichever way one goes.
  wxPoint stretch{330, 330};
  wxRect toolbar{10, 50, 640, 66};
  wxRect radiobar{10, 118, 640, 34};
  // Starts 4 units under the radio bar, which ends at 118 + 34 = 152; the accent line is drawn in
  // between.
  wxRect list{10, 156, 640, 352};
};

wxImage MainPicture(const Sheet& sheet, const Layout& layout) {
  const Palette& colours = sheet.Colours();
  wxImage image =
      WindowPicture(sheet, Layout::kWidth, Layout::kHeight, 50, colours.night);
  // A second layer over the finished window shape, from the end of the title band at 50 down to
  // the list at 156.
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    gc.SetPen(wxGraphicsPen());
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 50, 0, 156, colours.slate,
                                             colours.night));
    // One unit is left free at either side, where an edged look has its outline.
    gc.DrawRectangle(1, 50, Layout::kWidth - 2, 106);
    gc.SetBrush(wxBrush(colours.accent));
    // Two units high, directly under the radio bar.
    gc.DrawRectangle(1, 152, Layout::kWidth - 2, 2);
    const wxRect& list = layout.list;
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colours.border, 1)));
    gc.SetBrush(wxBrush(colours.list));
    // The frame lies just outside the list: its line is one unit wide and centred half a unit out,
    // so it covers the unit around the rectangle and none of the list's own.
    gc.DrawRectangle(list.x - 0.5, list.y - 0.5, list.width + 1,
                     list.height + 1);
  });
  return image;
}

wxImage DialogPicture(const Sheet& sheet, int width, int height) {
  const Palette& colours = sheet.Colours();
  wxImage image = WindowPicture(sheet, width, height, 30, colours.slate);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    gc.SetPen(wxGraphicsPen());
    gc.SetBrush(wxBrush(colours.accent));
    // The accent line follows directly under the title band of 30.
    gc.DrawRectangle(1, 30, width - 2, 2);
  });
  return image;
}

wxImage AboutPicture(const Sheet& sheet) {
  wxImage image = DialogPicture(sheet, 420, 290);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    GlyphDownload(gc, 24, 52, 56, sheet.Colours().emblem);
  });
  return image;
}

wxImage RadioButton(const Sheet& sheet, const wxString& label, bool selected) {
  const Palette& colours = sheet.Colours();
  wxImage image = sheet.Transparent(140, 32);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    if (selected) {
      const wxColour edge = EdgeOf(colours, ButtonState::kNormal);
      gc.SetPen(edge.IsOk() ? gc.CreatePen(wxGraphicsPenInfo(edge, 1.0))
                            : wxGraphicsPen());
      gc.SetBrush(wxBrush(colours.paper));
      // Higher than the picture on purpose of its shape: at 40 in a picture of 32 the lower
      // corners and the bottom line fall outside, so the tab is round at the top and open at the
      // foot.
      gc.DrawRoundedRectangle(0.5, 0.5, 139, 40, 8);
      gc.SetPen(wxGraphicsPen());
      gc.SetBrush(wxBrush(colours.accent));
      // 116 wide with 12 on each side, which makes up the 140 of the tab.
      gc.DrawRoundedRectangle(12, 0, 116, 3, 1.5);
    }
    // The box starts 2 units down, so that the label keeps clear of the accent bar at the top.
    CentredText(
        gc, label, wxRect2DDouble(0, 2, 140, 30), UiFont(9, true),
        selected ? colours.ink : Mix(colours.onColour, colours.slate, 0.25));
  });
  return image;
}

// The program's icon, the same in every look: 24 pixels in the title bar,
// larger for the desktop.
wxImage ApplicationIcon(const Sheet& sheet, int size) {
  // Fixed colours and none from the palette, which keeps the icon the same for each look.
  const wxColour top(252, 156, 0), bottom(214, 124, 0), mark(255, 255, 255);
  wxImage image = sheet.Transparent(size, size);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    Pill(gc, 0, 0, size, size, size / 4.0, top, bottom, wxNullColour);
    // Three quarters of the size with an eighth around it: in an icon of 24 the arrow fills 18,
    // starting at 3.
    GlyphDownload(gc, size / 8.0, size / 8.0, size * 3 / 4.0, mark);
  });
  return image;
}

wxImage DefaultPreview(const Sheet& sheet) {
  const Palette& colours = sheet.Colours();
  wxImage image = sheet.Opaque(60, 45, colours.barButton);
  sheet.Paint(image, [&](wxGraphicsContext& gc) {
    gc.SetPen(wxGraphicsPen());
    gc.SetBrush(wxBrush(Mix(colours.barButton, colours.onColour, 0.15)));
    // Centred across, 18 + 24 + 18 = 60. The play mark is drawn in the same square.
    gc.DrawEllipse(18, 10, 24, 24);
    GlyphFilm(gc, 18, 10, 24, colours.onColour);
  });
  return image;
}

void AddButtonSet(
    Theme& theme, const wxString& stem,
    const std::function<wxImage(const Sheet&, ButtonState)>& draw) {
  // One picture for each state, named stem, state, ending. The inner function holds draw by
  // reference, which is enough because Theme::Add calls it before it returns; the state is copied.
  for (size_t i = 0; i < 3; ++i) {
    const ButtonState state = kStates[i];
    theme.Add(
        stem + "-" + kStateNames[i] + ".png",
        [&draw, state](const Sheet& sheet) { return draw(sheet, state); });
  }
}

// Fills the archive for one look. The names are what the program asks for, so renaming a picture
// here breaks its use there. Drawings take their colours from the sheet they are given, and so the
// same list serves each palette.
void AddPictures(Theme& theme, const Layout& layout) {
  theme.Add("image/screen1.png", [&layout](const Sheet& sheet) {
    return MainPicture(sheet, layout);
  });
  theme.Add("image/base/background.png", AboutPicture);
  theme.Add("image/base/settingdialog.png",
            [](const Sheet& sheet) { return DialogPicture(sheet, 450, 300); });
  theme.Add("image/base/settings.png",
            [](const Sheet& sheet) { return DialogPicture(sheet, 450, 410); });
  theme.Add("image/base/proxy.png",
            [](const Sheet& sheet) { return DialogPicture(sheet, 620, 400); });
  theme.Add("image/base/default-image.png", DefaultPreview);
  theme.Add("image/application/application.png",
            [](const Sheet& sheet) { return ApplicationIcon(sheet, 24); });
  AddButtonSet(
      theme, "image/base/close", [](const Sheet& sheet, ButtonState s) {
        // The close button lights up in the colour of failures; the title bar's other buttons use
        // the bar's.
        return IconButton(sheet, 20, s, GlyphCross, sheet.Colours().failed);
      });
  AddButtonSet(theme, "image/base/getvideo",
               [](const Sheet& sheet, ButtonState s) {
                 const Palette& colours = sheet.Colours();
                 return LabelButton(sheet, 80, 22, "GetVideo", s,
                                    colours.mainButton, colours.onColour);
               });
  AddButtonSet(theme, "image/base/folder",
               [](const Sheet& sheet, ButtonState s) {
                 const Palette& colours = sheet.Colours();
                 // Made without a label and without a glyph: LabelButton would keep a gap for the
                 // label and draw the folder at half the height, 11 units. Here it is 16, and
                 // centred: 7 + 16 + 7 = 30 and 3 + 16 + 3 = 22.
                 wxImage image = LabelButton(
                     sheet, 30, 22, "", s, colours.barButton, colours.onColour);
                 sheet.Paint(image, [&colours](wxGraphicsContext& gc) {
                   GlyphFolder(gc, 7, 3, 16, colours.onColour);
                 });
                 return image;
               });
  const struct {
    const char* stem;
    int width;
    const char* label;
    // Which colour, not its value: it is looked up in the palette of the sheet at hand when the
    // button is drawn.
    wxColour Palette::*base;
    wxColour Palette::*text;
  } labelled[] = {
      {"image/base/download", 90, "Download", &Palette::goButton,
       &Palette::onColour},
      {"image/base/cancel", 90, "Cancel", &Palette::quietButton,
       &Palette::quietText},
      {"image/base/follow", 80, "Follow", &Palette::mainButton,
       &Palette::onColour},
      {"image/about/ok", 70, "OK", &Palette::goButton, &Palette::onColour},
      {"image/about/cancel", 70, "Cancel", &Palette::quietButton,
       &Palette::quietText},
  };
  for (const auto& button : labelled) {
    AddButtonSet(
        theme, button.stem, [&button](const Sheet& sheet, ButtonState s) {
          const Palette& colours = sheet.Colours();
          return LabelButton(sheet, button.width, 28, button.label, s,
                             colours.*button.base, colours.*button.text);
        });
  }
  const struct {
    const char* stem;
    Glyph glyph;
  } titleIcons[] = {{"image/titlebar/setting", GlyphGear},
                    {"image/titlebar/support", GlyphQuestion},
                    {"image/titlebar/minimize", GlyphMinus},
                    {"image/titlebar/maximize", GlyphSquare},
                    {"image/titlebar/restore", GlyphRestore}};
  for (const auto& icon : titleIcons) {
    AddButtonSet(theme, icon.stem, [&icon](const Sheet& sheet, ButtonState s) {
      return IconButton(sheet, 26, s, icon.glyph, sheet.Colours().barButton);
    });
  }
  const struct {
    const char* stem;
    const char* label;
    Glyph glyph;
    wxColour Palette::*base;
  } tools[] = {
      {"new-task", "New Task", GlyphPlus, &Palette::mainButton},
      {"download", "Download", GlyphDownload, &Palette::barButton},
      {"pause", "Pause", GlyphPause, &Palette::barButton},
      {"delete", "Delete", GlyphTrash, &Palette::barButton},
      {"clear-all", "Clear All", GlyphSweep, &Palette::barButton},
  };
  for (const auto& tool : tools) {
    AddButtonSet(theme, wxString("image/toolbar/") + tool.stem,
                 [&tool](const Sheet& sheet, ButtonState s) {
                   const Palette& colours = sheet.Colours();
                   // Five of these and a slow-mode button of 76 make 5 * 112 + 76 = 636 units,
                   // within the toolbar's 640.
                   return LabelButton(sheet, 112, 44, tool.label, s,
                                      colours.*tool.base, colours.onColour,
                                      tool.glyph);
                 });
  }
  // Slow mode: a dial and a short word, off in the bar's colour, on in the
  // main button's, so that its state shows from afar.
  for (const auto& [stem, base] :
       {std::pair{"image/toolbar/slow-mode", &Palette::barButton},
        std::pair{"image/toolbar/slow-mode-on", &Palette::mainButton}}) {
    AddButtonSet(theme, stem, [base](const Sheet& sheet, ButtonState s) {
      const Palette& colours = sheet.Colours();
      return LabelButton(sheet, 76, 44, "Slow", s, colours.*base,
                         colours.onColour, GlyphSlow);
    });
  }
  const struct {
    const char* stem;
    const char* label;
  } radios[] = {{"downloading", "Downloading"},
                {"subscriptions", "Subscriptions"},
                {"library", "Library"}};
  for (const auto& radio : radios) {
    // The selected look is stored under the name of the pressed one.
    for (bool selected : {false, true}) {
      theme.Add(wxString("image/radiobar/") + radio.stem +
                    (selected ? "-pressed.png" : "-normal.png"),
                [&radio, selected](const Sheet& sheet) {
                  return RadioButton(sheet, radio.label, selected);
                });
    }
  }
  const struct {
    const char* name;
    Glyph glyph;
    wxColour Palette::*colour;
  } statusIcons[] = {
      {"image/grid/download.png", GlyphDownload, &Palette::running},
      {"image/grid/pause.png", GlyphPause, &Palette::paused},
      {"image/grid/fail.png", GlyphCross, &Palette::failed},
      {"image/grid/finish.png", GlyphCheck, &Palette::finished}};
  for (const auto& icon : statusIcons) {
    theme.Add(icon.name, [&icon](const Sheet& sheet) {
      return StatusIcon(sheet, icon.glyph, sheet.Colours().*icon.colour);
    });
  }
}

// The busy animation: a ring of dots whose brightest dot goes round.
bool WriteAnimation(const wxString& path, const Palette& colours) {
  // As many dots as frames, so that the brightest moves on by one dot a frame and the last frame
  // leads back to the first.
  constexpr int kFrames = 12, kSize = 32;
  const Sheet sheet(1, colours);
  wxImageArray frames;
  for (int frame = 0; frame < kFrames; ++frame) {
    wxImage image = sheet.Opaque(kSize, kSize, colours.paper);
    sheet.Paint(image, [frame, &colours](wxGraphicsContext& gc) {
      gc.SetPen(wxGraphicsPen());
      for (int dot = 0; dot < kFrames; ++dot) {
        // How many frames ago the dot was the brightest, from 0 to 11, as a share of 11. In frame
        // 2, dot 11 gives (2 - 11 + 12) % 12 = 3, so 3 / 11. Adding kFrames keeps the remainder
        // from turning negative.
        const double age = ((frame - dot + kFrames) % kFrames) / 11.0;
        // The oldest dot still keeps 15 percent of the accent, so the ring never loses a dot.
        gc.SetBrush(wxBrush(Mix(colours.accent, colours.paper, age * 0.85)));
        const double angle = dot * 2 * M_PI / kFrames;
        // The ring has a radius of 11 around the middle at 16; with half a dot of 5 it reaches
        // 29.5 of the 32 pixels.
        gc.DrawEllipse(16 + std::cos(angle) * 11 - 2.5,
                       16 + std::sin(angle) * 11 - 2.5, 5, 5);
      }
    });
    // The frame is reduced as plain red, green and blue; the alpha channel was full and holds
    // nothing.
    image.ClearAlpha();
    // GIF frames need a palette; without the flag that adds the 20 system
    // colours, the quantizer stays inside its 256 entries.
    wxImage indexed;
    wxPalette* palette = nullptr;
    wxQuantize::Quantize(image, indexed, &palette, 200, nullptr,
                         wxQUANTIZE_FILL_DESTINATION_IMAGE);
    // Quantize hands over a palette that the caller has to delete. The image keeps its own
    // reference to the data, so deleting it right after is fine.
    indexed.SetPalette(*palette);
    delete palette;
    frames.Add(indexed);
  }
  wxFFileOutputStream file(path);
  // Each frame stays for 80 milliseconds, so a full turn takes 12 * 80 = 960, a little under a
  // second.
  return wxGIFHandler().SaveAnimation(frames, &file, false, 80) && file.Close();
}

bool WriteText(const wxString& path, const wxString& text) {
  // Binary mode, so that line ends are written as they are on each system.
  wxFFile file(path, "wb");
  return file.IsOpened() && file.Write(text, wxConvUTF8) && file.Close();
}

// One element of the face file: closed at once without inner, else with inner on a line of its
// own. Texts go in unescaped, so inner has to be finished markup.
wxString Item(const char* name, const wxRect& r, const wxString& inner = "") {
  const wxString attributes =
      wxString::Format("%s x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", name,
                       r.x, r.y, r.width, r.height);
  if (inner.empty()) return "  <" + attributes + "/>\n";
  return "  <" + attributes + ">\n    " + inner + "\n  </" + name + ">\n";
}

// The element names are the keys the program looks rectangles up by, odd spelling included. The
// inner points carry a position and no size.
wxString FaceXml(const Layout& l) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<face>\n" +
         Item("titlebartext", l.titleText,
              wxString::Format("<titletext x=\"%d\" y=\"%d\"/>",
                               l.titleTextPoint.x, l.titleTextPoint.y)) +
         Item("titlebarbutton", l.titleButtons,
              wxString::Format("<titlebutton x=\"%d\" y=\"%d\"/>",
                               l.titleButtonPoint.x, l.titleButtonPoint.y)) +
         Item("toolbar", l.toolbar) + Item("radiobar", l.radiobar) +
         Item("selectwidow", l.list) +
         wxString::Format("  <stretch x=\"%d\" y=\"%d\"/>\n", l.stretch.x,
                          l.stretch.y) +
         "</face>\n";
}

// The addresses of an installation, by position: help, reserved, support,
// reserved, update file base, download page, reserved.
wxString OptionXml(const wxString& site) {
  // The words are appended to the site as it stands, so it has to end with a slash. It is also
  // written into the file unescaped and must not contain characters that XML reserves.
  const wxString values[] = {site + "help",
                             "",
                             site + "support",
                             "",
                             site + "updates/brisko-clip-fetcher",
                             site + "download",
                             ""};
  wxString xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<option>\n"
      "  <addresses>\n";
  // Goes with values by index. Three entries share one name, so the order matters more than the
  // names, and an unused place still has to be written, empty.
  const char* const names[] = {"help",   "reserved", "support", "reserved",
                               "update", "download", "reserved"};
  for (size_t i = 0; i < 7; ++i) {
    xml += wxString::Format("    <%s>%s</%s>\n", names[i], values[i], names[i]);
  }
  return xml + "  </addresses>\n</option>\n";
}

// The browser extension's icons: the program's, at the sizes browsers ask.
int WriteExtensionIcons(const wxString& folder) {
  wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  for (const int size : {16, 32, 48, 128}) {
    const wxString path = wxString::Format("%s/icon-%d.png", folder, size);
    // Each size is drawn by itself at a scale of 1, so the size in units is the size in pixels.
    if (!ApplicationIcon(Sheet(1, palette::kStandard), size)
             .SaveFile(path, wxBITMAP_TYPE_PNG)) {
      fprintf(stderr, "make_theme: could not write %s\n",
              path.utf8_str().data());
      return 1;
    }
  }
  return 0;
}

// A look's pictures and busy animation, in a folder of their own.
bool WriteLook(const wxString& folder, const Palette& colours, bool withCopies,
               const Layout& layout) {
  // Creates missing parents as well, and does not mind a folder that is already there.
  wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  Theme theme(withCopies, colours);
  AddPictures(theme, layout);
  // The animation is not tried when the archive could not be written.
  return theme.WriteArchive(folder + "/default.zip") &&
         WriteAnimation(folder + "/animate.gif", colours);
}

}  // namespace

int main(int argc, char** argv) {
  // Has to be tested first: this form has as many arguments as the usual one, and its option would
  // otherwise be taken for the output folder.
  if (argc == 3 && std::string(argv[1]) == "--extension-icons") {
    wxInitializer initializer;
    wxInitAllImageHandlers();
    return WriteExtensionIcons(wxString::FromUTF8(argv[2]));
  }
  const bool originalsOnly =
      argc == 4 && std::string(argv[3]) == "--originals-only";
  // A fourth argument other than the known option ends here too, with the usage.
  if (argc != 3 && !originalsOnly) {
    fprintf(stderr,
            "usage: make_theme OUTPUT_FOLDER PRODUCT_SITE [--originals-only]\n"
            "       make_theme --extension-icons FOLDER\n");
    return 2;
  }
  // The toolkit has to be up before the first font or image is made, and stays up until main
  // returns.
  wxInitializer initializer;
  wxInitAllImageHandlers();
  const wxString output = wxString::FromUTF8(argv[1]);
  const wxString themes = output + "/Themes";
  // Making the themes folder also makes the output folder above it, into which option.cfg and the
  // icons go.
  wxFileName::Mkdir(themes, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

  const Layout layout;
  // One chain that stops at the first failure; what was written before it stays on disk. With
  // originals only, the high-contrast look is left out and counts as done. The second look has its
  // scaled copies whenever it is written.
  const bool written =
      WriteLook(themes, palette::kStandard, !originalsOnly, layout) &&
      (originalsOnly || WriteLook(themes + "/high-contrast",
                                  palette::kHighContrast, true, layout)) &&
      WriteText(themes + "/face.xml", FaceXml(layout)) &&
      WriteText(output + "/option.cfg",
                OptionXml(wxString::FromUTF8(argv[2]))) &&
      ApplicationIcon(Sheet(1, palette::kStandard), 128)
          .SaveFile(output + "/brisko-clip-fetcher.png", wxBITMAP_TYPE_PNG) &&
      ApplicationIcon(Sheet(1, palette::kStandard), 64)
          .SaveFile(output + "/brisko-clip-fetcher.ico", wxBITMAP_TYPE_ICO);
  if (!written) {
    fprintf(stderr, "make_theme: could not write the theme into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
