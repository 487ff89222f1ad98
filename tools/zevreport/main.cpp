// zevreport: the reference host. It drives an overlay through the library's
// public interface only, the way a radio-network host does, and writes a
// report picture.
#include <zevAveveve.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DriveTestReader.h"
#include "SiteList.h"

namespace {

// Exit statuses: main returns ExitUsage for bad arguments and ExitFailed when a library call or
// the PNG conversion fails; --help leaves with ExitOk from inside ParseArguments.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// The codes under which this host registers its own readers.
constexpr int32_t DriveTestCategory = 0x07;
constexpr int32_t DriveTestType = 0x07000100;
constexpr int32_t SiteListCode = 0x0100;

// The overlay's window holds a left ruler, a top ruler and a status bar
// around the map; a snapshot is the map alone.
constexpr int RulerWidth = 21;
constexpr int RulerHeight = 21;
constexpr int StatusBarHeight = 19;
// The --size limits subtract the rulers and status bar from this, so the window side never exceeds
// it: a width of at most 16363 and a height of at most 16344.
constexpr int MaxWindowSide = 16384;

const char* const Usage = R"(usage: zevreport [options]

Renders a report picture through the zevAveveve overlay: a Windows bitmap, or
a PNG file when the output name ends in .png.

  -o, --output FILE        picture file to write (default: report.bmp)
  -s, --size WxH           size of the picture in pixels (default: 640x400); the
                           overlay's window is made larger by its rulers and
                           status bar, which the picture leaves out
  -t, --title TEXT         title text
      --title-pos X,Y      title position in pixels (default: 100,50)
      --title-font NAME    title font face (default: Courier New)
      --title-size N       title font size in points (default: 9)
      --title-color RGB    title colour as hex RRGGBB (default: 000000)
      --title-style FLAGS  any of b (bold), i (italic), u (underline), s (strike-out)
      --no-title           no title on the picture
      --category CODE:NAME register a theme category
  -m, --maps PREFIX        load the maps of the folders starting with PREFIX
  -i, --import FILE        import an external map file (.MIF .TAB .SHP .DXF .DEM .TMB .TMD)
      --theme CODE:FILE    add a theme file of a registered theme type code
      --fields FILE        load theme field descriptions (.ini or .xml)
      --drive-test FILE    add a drive-test log (this host's own reader, type 0x07000100)
      --sites FILE         show the sites of a site file (this host's model list 0x0100)
      --zoom WHAT          maps, themes, models or full (default: maps)
      --legend on|off      show or hide the legend
  -h, --help               this text
)";

struct TTitleOptions {
  std::string Text = "Overlay Created By Tavrel";
  TOverlayPoint Position{100, 50};
  std::string Font = "Courier New";
  int Size = 9;
  uint32_t Color = 0;
  uint8_t Style = 0;
  // Enabled and Changed are separate: --no-title wins in Render whatever order the options came
  // in, and SetTitle is only called when some title option set Changed.
  bool Enabled = true;
  bool Changed = false;
};

struct TOptions {
  std::string Output = "report.bmp";
  int Width = 640;
  int Height = 400;
  TTitleOptions Title;
  std::vector<std::pair<int32_t, std::string>> Categories;
  std::vector<std::string> MapPrefixes;
  std::vector<std::string> Imports;
  std::vector<std::pair<int32_t, std::string>> Themes;
  std::vector<std::string> FieldFiles;
  std::vector<std::string> DriveTests;
  std::string SiteFile;
  std::string Zoom = "maps";
  // Unset leaves the overlay's legend setting untouched; true and false show or hide it
  // explicitly.
  std::optional<bool> Legend;
};

struct TUsageError {
  std::string Text;
};

// Accepts only when the whole text is digits of the base: from_chars takes no "0x" prefix and no
// leading '+', and stops early on trailing characters, which ptr == end rejects; empty text is
// refused.
bool ParseInt(std::string_view text, int base, long long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The "0x" prefix is stripped only for base 16, because from_chars would stop at the 'x'.
// Out-of-range and unparsable values both become a usage error naming the argument.
long long IntArg(std::string_view text, const char* what, long long low, long long high, int base = 10) {
  long long value = 0;
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  if (!ParseInt(text, base, value) || value < low || value > high)
    throw TUsageError{std::string("invalid ") + what + ": '" + std::string(text) + "'"};
  return value;
}

// Splits at the first separator only, so "1x2x3" gives "1" and "2x3", and the second half then
// fails to parse.
std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char separator, const char* what) {
  const size_t at = text.find(separator);
  if (at == std::string_view::npos) throw TUsageError{std::string("invalid ") + what + ": '" + std::string(text) + "'"};
  return {text.substr(0, at), text.substr(at + 1)};
}

std::pair<int32_t, std::string> CodeAndText(std::string_view arg, const char* what) {
  auto [code, text] = SplitAt(arg, ':', what);
  const int base = code.starts_with("0x") || code.starts_with("0X") ? 16 : 10;
  // The range runs up to UINT32_MAX so hex codes with the top bit set are accepted; the cast wraps
  // them, for example 0xFFFFFFFF becomes -1.
  return {static_cast<int32_t>(IntArg(code, what, INT32_MIN, UINT32_MAX, base)), std::string(text)};
}

// Letters may repeat or come in any order; an empty string gives no style bits, and any other
// letter is a usage error.
uint8_t StyleBits(std::string_view flags) {
  uint8_t bits = 0;
  for (char c : flags) {
    switch (c) {
      case 'b':
        bits |= ZEV_FONT_BOLD;
        break;
      case 'i':
        bits |= ZEV_FONT_ITALIC;
        break;
      case 'u':
        bits |= ZEV_FONT_UNDERLINE;
        break;
      case 's':
        bits |= ZEV_FONT_STRIKEOUT;
        break;
      default:
        throw TUsageError{"invalid title style: '" + std::string(flags) + "'"};
    }
  }
  return bits;
}

uint32_t WindowsColor(std::string_view rgbHex) {
  const auto rgb = static_cast<uint32_t>(IntArg(rgbHex, "title colour", 0, 0xFFFFFF, 16));
  // Swaps the red and blue bytes of RRGGBB into the 0x00BBGGRR layout; for example "FF8000" gives
  // 0xFF8000, which becomes 0x0080FF.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

TOptions ParseArguments(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Each call consumes the next argument by advancing i, so an option's value is never read
    // again as an option.
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) throw TUsageError{"missing value for " + std::string(arg)};
      return argv[++i];
    };
    // Every title setting goes through this, so setting any one of them marks the title as
    // changed.
    auto title = [&o] {
      o.Title.Changed = true;
      return &o.Title;
    };
    if (arg == "-h" || arg == "--help") {
      std::fputs(Usage, stdout);
      std::exit(ExitOk);
    } else if (arg == "-o" || arg == "--output") {
      o.Output = value();
    } else if (arg == "-s" || arg == "--size") {
      auto [w, h] = SplitAt(value(), 'x', "size");
      o.Width = static_cast<int>(IntArg(w, "width", 1, MaxWindowSide - RulerWidth));
      o.Height = static_cast<int>(IntArg(h, "height", 1, MaxWindowSide - RulerHeight - StatusBarHeight));
    } else if (arg == "-t" || arg == "--title") {
      title()->Text = value();
    } else if (arg == "--title-pos") {
      auto [x, y] = SplitAt(value(), ',', "title position");
      title()->Position = {static_cast<int32_t>(IntArg(x, "title x", INT32_MIN, INT32_MAX)),
                           static_cast<int32_t>(IntArg(y, "title y", INT32_MIN, INT32_MAX))};
    } else if (arg == "--title-font") {
      title()->Font = value();
    } else if (arg == "--title-size") {
      // The upper limit of 255 keeps the later cast to the font record's uint8_t size lossless.
      title()->Size = static_cast<int>(IntArg(value(), "title size", 1, 255));
    } else if (arg == "--title-color") {
      title()->Color = WindowsColor(value());
    } else if (arg == "--title-style") {
      title()->Style = StyleBits(value());
    } else if (arg == "--no-title") {
      o.Title.Enabled = false;
    } else if (arg == "--category") {
      o.Categories.push_back(CodeAndText(value(), "category"));
    } else if (arg == "-m" || arg == "--maps") {
      o.MapPrefixes.emplace_back(value());
    } else if (arg == "-i" || arg == "--import") {
      o.Imports.emplace_back(value());
    } else if (arg == "--theme") {
      o.Themes.push_back(CodeAndText(value(), "theme"));
    } else if (arg == "--fields") {
      o.FieldFiles.emplace_back(value());
    } else if (arg == "--drive-test") {
      o.DriveTests.emplace_back(value());
    } else if (arg == "--sites") {
      o.SiteFile = value();
    } else if (arg == "--zoom") {
      o.Zoom = value();
      if (o.Zoom != "maps" && o.Zoom != "themes" && o.Zoom != "models" && o.Zoom != "full")
        throw TUsageError{"invalid zoom: '" + o.Zoom + "'"};
    } else if (arg == "--legend") {
      const std::string_view v = value();
      if (v != "on" && v != "off") throw TUsageError{"invalid legend setting: '" + std::string(v) + "'"};
      o.Legend = v == "on";
    } else {
      throw TUsageError{"unknown option '" + std::string(arg) + "'"};
    }
  }
  return o;
}

// Runs one library call and stops the report with the library's reason when
// it fails.
struct TCallFailed {
  std::string Text;
};

// Library calls signal failure with a zero result; the library's last error text is appended to
// the name of the call.
void Check(int32_t result, const std::string& what) {
  if (result == 0) throw TCallFailed{what + ": " + GetLastErrorText()};
}

TOverlayFontRec FontRecord(const TTitleOptions& t) {
  // Value-initialised, so the name bytes after the copied face stay zero; at most sizeof Name
  // bytes are copied and longer faces are cut.
  TOverlayFontRec font{};
  std::memcpy(font.Name, t.Font.data(), std::min(t.Font.size(), sizeof font.Name));
  font.Color = t.Color;
  font.Size = static_cast<uint8_t>(t.Size);
  font.Style = t.Style;
  return font;
}

// A white legend with a grey frame, so that it reads over any map.
void ShowLegend(TVirtualOverlay* overlay) {
  TOverlayLegendRec legend{};
  legend.Caption = "Legend";
  legend.FrameColor = 0x606060;
  const std::string face = "Arial";
  // The legend record is zero-initialised, so the bytes after "Arial" are zero.
  std::memcpy(legend.Font.Name, face.data(), face.size());
  legend.Color = 0xFFFFFF;
  legend.ParentBackground = 0;
  Check(overlay->SetLegendOptions(&legend), "SetLegendOptions");
  overlay->ShowLegend(1);
}

void Render(TVirtualOverlay* overlay, const TOptions& o) {
  // The window is sized first, before any map or theme is loaded, and grows by the rulers and
  // status bar the snapshot leaves out.
  Check(overlay->SetSize(o.Width + RulerWidth, o.Height + RulerHeight + StatusBarHeight), "SetSize");
  for (const auto& prefix : o.MapPrefixes) Check(overlay->LoadMapFolder(prefix.c_str()), "LoadMapFolder " + prefix);
  for (const auto& file : o.Imports) Check(overlay->ImportMapFile(file.c_str()), "ImportMapFile " + file);
  for (const auto& [code, file] : o.Themes) Check(overlay->AddTheme(code, file.c_str()), "AddTheme " + file);
  // Drive-test logs go in as themes of this host's own type, which RegisterOwnReaders registered
  // before the overlay was created.
  for (const auto& file : o.DriveTests) Check(overlay->AddTheme(DriveTestType, file.c_str()), "AddTheme " + file);
  Check(overlay->ShowAllLayers(), "ShowAllLayers");
  // Zooming happens after every layer is added and shown; ParseArguments guarantees exactly one of
  // these four names matches.
  if (o.Zoom == "maps") Check(overlay->ZoomToMaps(), "ZoomToMaps");
  if (o.Zoom == "themes") Check(overlay->ZoomToThemes(), "ZoomToThemes");
  if (o.Zoom == "models") Check(overlay->ZoomToModels(), "ZoomToModels");
  if (o.Zoom == "full") Check(overlay->ZoomFull(), "ZoomFull");
  if (o.Legend == true) ShowLegend(overlay);
  if (o.Legend == false) overlay->ShowLegend(0);
  // A disabled title is cleared even when other title options were given.
  if (!o.Title.Enabled) {
    Check(overlay->ClearTitle(), "ClearTitle");
  } else if (o.Title.Changed) {
    const TOverlayFontRec font = FontRecord(o.Title);
    Check(overlay->SetTitle(o.Title.Text.c_str(), &o.Title.Position, &font), "SetTitle");
  }
  // The snapshot is taken last, after size, layers, zoom, legend and title are settled.
  Check(overlay->SaveSnapshot(o.Output.c_str()), "SaveSnapshot " + o.Output);
}

bool EndsWithPng(const std::string& name) {
  if (name.size() < 4) return false;
  // The comparison is case-insensitive, so "REPORT.PNG" is converted too.
  std::string end = name.substr(name.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == ".png";
}

// Reports are shared as PNG. The library writes a bitmap whatever the name
// says, so a ".png" output is converted here, in place.
void ConvertToPngIfNamed(const std::string& output) {
  if (!EndsWithPng(output)) return;
  const QString name = QString::fromStdString(output);
  // The format is forced to "bmp" because the file's name ends in .png while its contents are
  // still a bitmap; the PNG then overwrites the same file.
  const QImage picture(name, "bmp");
  if (picture.isNull() || !picture.save(name, "png")) throw TCallFailed{"cannot convert " + output + " to PNG"};
}

// This host's own readers, registered as any host registers its readers.
void RegisterOwnReaders(const TOptions& o) {
  // The category is registered before the theme type that belongs to it.
  Check(RegisterThemeCategory(DriveTestCategory, "Drive Test"), "RegisterThemeCategory Drive Test");
  Check(RegisterThemeIO(DriveTestType, 0, "Drive Test", TDriveTestReader::CreateIO, TDriveTestReader::FreeIO),
        "RegisterThemeIO Drive Test");
  // The site file is handed over before the model list is registered, and this runs even when no
  // --sites option was given, with an empty name.
  TSiteList::SetSiteFile(o.SiteFile);
  Check(RegisterModelsIO(SiteListCode, "Sites", TSiteList::CreateIO, TSiteList::FreeIO), "RegisterModelsIO Sites");
}

void LoadFieldFiles(const TOptions& o) {
  for (const auto& file : o.FieldFiles) {
    // Only ".xml" and ".XML" select the XML loader; any other name, including ".Xml", goes to the
    // ini loader.
    const bool xml = file.size() >= 4 && (file.ends_with(".xml") || file.ends_with(".XML"));
    Check(xml ? LoadthemeFieldsCfgByXML(file.c_str()) : LoadthemeFieldsCfgByIni(file.c_str()), "Load fields " + file);
  }
}

int Run(const TOptions& o) {
  // The library reports the progress of imports on standard error when asked.
  if (!o.Imports.empty()) setenv("ZEV_PROGRESS", "1", 1);
  // User categories, this host's readers and field descriptions are all registered before the
  // overlay is created.
  for (const auto& [code, name] : o.Categories)
    Check(RegisterThemeCategory(code, name.c_str()), "RegisterThemeCategory " + name);
  RegisterOwnReaders(o);
  LoadFieldFiles(o);
  TVirtualOverlay* overlay = nullptr;
  Check(CreateOverlay(0, &overlay), "CreateOverlay");
  try {
    Render(overlay, o);
  } catch (...) {
    FreeOverlay(&overlay);
    throw;
  }
  Check(FreeOverlay(&overlay), "FreeOverlay");
  // Conversion runs after the overlay is freed, once the bitmap has been written.
  ConvertToPngIfNamed(o.Output);
  std::printf("wrote %s\n", o.Output.c_str());
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Parsing and running share one try block, so a usage error and a failed call are told apart
    // only by their exception type.
    return Run(ParseArguments(argc, argv));
  } catch (const TUsageError& e) {
    std::fprintf(stderr, "zevreport: %s\n(see zevreport --help)\n", e.Text.c_str());
    return ExitUsage;
  } catch (const TCallFailed& e) {
    std::fprintf(stderr, "zevreport: %s\n", e.Text.c_str());
    return ExitFailed;
  }
}
