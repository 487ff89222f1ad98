// The library's exported functions. Each runs guarded: a failure returns 0
// and its message is kept for GetLastErrorText.
#include <zevAveveve.h>

#include <QImage>
#include <cstring>
#include <filesystem>

#include "core/Format.h"
#include "core/Stream.h"
#include "document/zirORIDataBase.h"
#include "options/DisplayOptions.h"
#include "options/OptionCollect.h"
#include "overlay/HostBoundary.h"
#include "overlay/geoOverlay.h"
#include "themes/ThemeFieldFuncList.h"
#include "themes/ThemeFields.h"

namespace {

// The success value each exported function returns from its guarded body.
constexpr int32_t Done = 1;

// Turns a null callback into an error naming it, for example "Missing CreateIO (null function)",
// before it reaches a registry.
template <class F>
F RequiredFunction(F func, const char* what) {
  if (!func) throw EInvalidArgument(std::string("Missing ") + what + " (null function)");
  return func;
}

// The process-wide theme fields live in the theme-field option as their
// stream form; the file exports go through a collection made from it.
TdgtThemeFieldsOption& ThemeFieldsOption() { return GlobalOptions().Option<TdgtThemeFieldsOption>(); }

// Overlays made before the load take the new fields too.
void StoreThemeFields(TdgtThemeFields& fields) {
  // The fields are stored in their stream form; the option's bytes are replaced before TgeoOverlay
  // is told the fields were loaded.
  TMemoryStream stream;
  fields.SaveToStream(stream);
  ThemeFieldsOption().SetData(stream.Bytes());
  TgeoOverlay::ThemeFieldsLoaded();
}

// The file's fields take the place of all the fields; a file that cannot be
// read whole changes none of them, and the host is told why.
template <class Load>
int32_t LoadThemeFields(const char* fileName, Load load) {
  return GuardedCall([&] {
    const std::filesystem::path path = RequiredName(fileName, "configuration file name");
    TdgtThemeFields fields;
    // The load fills a local collection. StoreThemeFields runs only if the load returns, so a
    // throwing load leaves the option as it was.
    load(fields, path);
    StoreThemeFields(fields);
    return Done;
  });
}

template <class Save>
int32_t SaveThemeFields(const char* fileName, Save save) {
  return GuardedCall([&] {
    const std::filesystem::path path = RequiredName(fileName, "configuration file name");
    TdgtThemeFields fields;
    // The collection to save is rebuilt from the option's stored bytes. Saving never changes the
    // option.
    TMemoryStream stream(ThemeFieldsOption().Data());
    fields.LoadFromStream(stream);
    save(fields, path);
    return Done;
  });
}

TgeoOverlay& LiveOverlay(TVirtualOverlay* overlay) {
  // The static cast is reached only for pointers TgeoOverlay::IsLive accepts; any other pointer
  // raises an error instead of being used.
  if (!TgeoOverlay::IsLive(overlay)) throw EInvalidArgument("Not an overlay of this library");
  return *static_cast<TgeoOverlay*>(overlay);
}

template <class T>
T& Writable(T* pointer, const char* what) {
  // A null output pointer becomes an error naming the variable.
  if (!pointer) throw EInvalidArgument(std::string("Missing ") + what + " (null pointer)");
  return *pointer;
}

// Rows of the picture one after the other, without the padding QImage keeps.
void CopyRows(const QImage& picture, uint8_t* rgb, int64_t capacity) {
  // The buffer gets rows packed at 3 * width bytes, while QImage pads each scanline to 4 bytes: a
  // 5x2 picture needs 30 bytes, and only 15 of each 16-byte scanline are copied. The size check
  // comes before any copy, so a short buffer is left untouched.
  const int64_t rowBytes = 3 * static_cast<int64_t>(picture.width());
  const int64_t needed = rowBytes * picture.height();
  if (capacity < needed)
    throw EInvalidArgument(Format("The pixel buffer holds %d bytes; the %dx%d picture needs %d",
                                  {capacity, picture.width(), picture.height(), needed}));
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(rgb + y * rowBytes, picture.constScanLine(y), static_cast<size_t>(rowBytes));
}

}  // namespace

extern "C" {

ZEV_API int32_t FreeOverlay(TVirtualOverlay** overlay) {
  return GuardedCall([&] {
    // The variable must be non-null and hold a live overlay. It is cleared only after the delete
    // succeeds.
    Required(overlay, "overlay variable");
    delete &LiveOverlay(*overlay);
    *overlay = nullptr;
    return Done;
  });
}

// The int32 argument is not used.
ZEV_API int32_t CreateOverlay(int32_t, TVirtualOverlay** overlay) {
  return GuardedCall([&] {
    Required(overlay, "overlay variable");
    *overlay = new TgeoOverlay();
    return Done;
  });
}

ZEV_API int32_t RegisterModelIO(int32_t code, int32_t value1, int32_t value2) {
  return GuardedCall([&] {
    // The three values are passed on unchecked.
    TzirORIDataBase::AddModelIO(code, value1, value2);
    return Done;
  });
}

ZEV_API int32_t RegisterModelsIO(int32_t code, const char* name, TZevCreateIOFunc createIO, TZevFreeIOFunc freeIO) {
  return GuardedCall([&] {
    // The order in which function arguments are evaluated is unspecified, so when several
    // arguments are missing, which one the error names is not fixed.
    TzirORIDataBase::AddModelsIO(code, RequiredText(name, "model list reader name"),
                                 RequiredFunction(createIO, "CreateIO"), RequiredFunction(freeIO, "FreeIO"));
    return Done;
  });
}

ZEV_API int32_t RegisterThemeIO(int32_t code, int32_t dataType, const char* name, TZevCreateIOFunc createIO,
                                TZevFreeIOFunc freeIO) {
  return GuardedCall([&] {
    TzirORIDataBase::AddThemeIO(code, dataType, RequiredText(name, "theme reader name"),
                                RequiredFunction(createIO, "CreateIO"), RequiredFunction(freeIO, "FreeIO"));
    return Done;
  });
}

ZEV_API int32_t RegisterThemeCategory(int32_t code, const char* name) {
  return GuardedCall([&] {
    // Only the low byte of the code is kept: 0x1234 registers as 0x34.
    TzirORIDataBase::AddThemeCategory(code & 0xFF, RequiredText(name, "theme category name"));
    return Done;
  });
}

ZEV_API int32_t SavethemeFieldsCfgByXML(const char* fileName) {
  // The XML and INI exports differ only in the lambda that does the file work.
  return SaveThemeFields(fileName, [](TdgtThemeFields& f, const std::filesystem::path& p) { f.SaveToXML(p); });
}

ZEV_API int32_t LoadthemeFieldsCfgByXML(const char* fileName) {
  return LoadThemeFields(fileName, [](TdgtThemeFields& f, const std::filesystem::path& p) { f.LoadFromXML(p); });
}

ZEV_API int32_t SavethemeFieldsCfgByIni(const char* fileName) {
  return SaveThemeFields(fileName, [](TdgtThemeFields& f, const std::filesystem::path& p) { f.SaveToIni(p); });
}

ZEV_API int32_t LoadthemeFieldsCfgByIni(const char* fileName) {
  return LoadThemeFields(fileName, [](TdgtThemeFields& f, const std::filesystem::path& p) { f.LoadFromIni(p); });
}

ZEV_API int32_t AddFieldDescripFunction(int32_t code, const char* name, TZevFieldDescripFunc func) {
  return GuardedCall([&] {
    // The name and the function are both checked before the list is changed.
    TgisThemeFieldFuncList::Instance().Add(code, RequiredText(name, "description function name"),
                                           RequiredFunction(func, "description function"));
    return Done;
  });
}

// This function is not guarded; it returns whatever LastErrorText currently holds.
ZEV_API const char* GetLastErrorText(void) { return LastErrorText(); }

// With rgb null, only the size is reported, so a caller can size a buffer of 3 * width * height
// bytes and call again.
ZEV_API int32_t RenderSnapshotPixels(TVirtualOverlay* overlay, int32_t* width, int32_t* height, uint8_t* rgb,
                                     int64_t capacity) {
  return GuardedCall([&] {
    TgeoOverlay& live = LiveOverlay(overlay);
    int32_t& pictureWidth = Writable(width, "picture width variable");
    int32_t& pictureHeight = Writable(height, "picture height variable");
    // RGB888 gives three bytes per pixel in red, green, blue order, which CopyRows copies as they
    // are.
    const QImage picture = live.RenderSnapshot().convertToFormat(QImage::Format_RGB888);
    // The sizes are written before the copy, so they are set even when the buffer then proves too
    // small and the call fails.
    pictureWidth = picture.width();
    pictureHeight = picture.height();
    if (rgb) CopyRows(picture, rgb, capacity);
    return Done;
  });
}

}  // extern "C"
