/* A host written in C: loads the library at run time, calls every export and
 * every operation of the overlay's table, and checks the results. */
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zevAveveve.h"

/* Both counters are reported by main at exit, and main also runs no test at all if failures is
   already above zero after the exports are looked up. */
static int failures = 0;
static int checks = 0;

/* Every check is counted and only failed ones are printed, in printf style, so one run lists every
   failed expectation instead of stopping at the first. */
static void check(int condition, const char* format, ...) {
  ++checks;
  if (condition) return;
  ++failures;
  va_list args;
  va_start(args, format);
  fputs("FAILED: ", stderr);
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
  va_end(args);
}

/* The exports, looked up by name. */
static struct {
  /* Filled by LOAD from dlsym; a missing export stays NULL and has already been counted as a
     failure. */
  int32_t (*FreeOverlay)(TVirtualOverlay**);
  int32_t (*CreateOverlay)(int32_t, TVirtualOverlay**);
  int32_t (*RegisterModelIO)(int32_t, int32_t, int32_t);
  int32_t (*RegisterModelsIO)(int32_t, const char*, TZevCreateIOFunc, TZevFreeIOFunc);
  int32_t (*RegisterThemeIO)(int32_t, int32_t, const char*, TZevCreateIOFunc, TZevFreeIOFunc);
  int32_t (*RegisterThemeCategory)(int32_t, const char*);
  int32_t (*SavethemeFieldsCfgByXML)(const char*);
  int32_t (*LoadthemeFieldsCfgByXML)(const char*);
  int32_t (*SavethemeFieldsCfgByIni)(const char*);
  int32_t (*LoadthemeFieldsCfgByIni)(const char*);
  int32_t (*AddFieldDescripFunction)(int32_t, const char*, TZevFieldDescripFunc);
  const char* (*GetLastErrorText)(void);
  int32_t (*RenderSnapshotPixels)(TVirtualOverlay*, int32_t*, int32_t*, uint8_t*, int64_t);
} lib;

static void* symbol(void* handle, const char* name) {
  void* address = dlsym(handle, name);
  check(address != NULL, "export %s is missing", name);
  return address;
}

/* dlsym returns an object pointer. Storing it through a void** into the function-pointer member
   avoids a direct object-to-function pointer conversion, which ISO C leaves undefined. The member
   name is stringified, so the member and the export must be spelled alike. */
#define LOAD(name) *(void**)(&lib.name) = symbol(handle, #name)

/* These stub factories succeed but give no reader (NULL). That is enough for registration, and
   once the model list 0x32 uses them it is also what makes CreateOverlay fail. */
static int32_t create_reader(int32_t code, void** reader) {
  (void)code;
  *reader = NULL;
  return 1;
}
static int32_t free_reader(int32_t code, void** reader) {
  (void)code;
  *reader = NULL;
  return 1;
}
/* A stub description function: only its registration is tested, and it is never asked to describe
   anything here. */
static const char* describe(const char* fmt, int32_t low, int32_t high, int32_t scale, int32_t kind) {
  (void)fmt, (void)low, (void)high, (void)scale, (void)kind;
  return "";
}

/* Success means a result of 1 and an empty last-error text. The library must clear the text an
   earlier failure left, so a stale message counts as a failure. */
static void expect_ok(int32_t result, const char* what) {
  check(result == 1, "%s returned %d (%s)", what, result, lib.GetLastErrorText());
  check(strcmp(lib.GetLastErrorText(), "") == 0, "%s left an error text: %s", what, lib.GetLastErrorText());
}

/* Failure means a result of 0 and an error text. A NULL expected text accepts any non-empty
   message; otherwise the text must match exactly. */
static void expect_error(int32_t result, const char* what, const char* text) {
  check(result == 0, "%s returned %d, expected 0", what, result);
  const char* error = lib.GetLastErrorText();
  check(error != NULL && (text ? strcmp(error, text) == 0 : error[0] != '\0'),
        "%s: error text '%s', expected '%s'", what, error ? error : "(null)", text ? text : "(any)");
}

/* At most 8191 bytes are read and searched as a C string, so text past that length, or after a
   zero byte, is not found. That is enough for the small field files these tests write. */
static int file_holds(const char* name, const char* text) {
  char buffer[8192];
  FILE* f = fopen(name, "rb");
  if (!f) return 0;
  size_t n = fread(buffer, 1, sizeof buffer - 1, f);
  fclose(f);
  buffer[n] = '\0';
  return strstr(buffer, text) != NULL;
}

static void write_text(const char* name, const char* text) {
  FILE* f = fopen(name, "wb");
  check(f != NULL, "cannot write %s", name);
  fputs(text, f);
  fclose(f);
}

/* Files that are no field descriptions: each load fails with its reason and
 * the field loaded before (01000101) stays. */
static void test_garbage_field_files(void) {
  /* Written by length with fwrite because the bytes contain zero bytes, at which fputs would stop. */
  static const char binary[] = "\x7f" "ELF\x02\x01\x01\0\0\0<MetaData>\n</MetaData>\n";
  FILE* f = fopen("host_garbage.bin", "wb");
  check(f != NULL && fwrite(binary, 1, sizeof binary - 1, f) == sizeof binary - 1, "cannot write the binary file");
  if (f) fclose(f);
  /* Cut off inside an element, so no MetaData element is ever closed. */
  write_text("host_cut.xml", "<THEMEROOT>\n<MetaData>\n<FieldStruct>\n<FieldName>Cut</FieldName>\n<Field");
  f = fopen("host_nested.xml", "wb");
  check(f != NULL, "cannot write the nested file");
  if (f) {
    /* 200000 nested opening tags, far past the 256 levels that the expected message names as the
       limit. */
    for (int i = 0; i < 200000; ++i) fputs("<MetaData>", f);
    fclose(f);
  }
  /* The expected message shows that the reader refuses any document type declaration rather than
     expanding its nested entities. */
  write_text("host_laughs.xml",
             "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n"
             "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
             "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n]>\n"
             "<THEMEROOT><MetaData>\n<FieldStruct>\n<FieldName>&lol2;</FieldName>\n</FieldStruct>\n"
             "</MetaData></THEMEROOT>\n");
  /* A folder with an INI name, so the loader has to check what kind of file it is, not just its
     name. */
  mkdir("host_folder.ini", 0700);
  struct {
    int32_t (*load)(const char*);
    const char *file, *error;
  } cases[] = {
      {lib.LoadthemeFieldsCfgByIni, "host_garbage.bin",
       "File \"host_garbage.bin\" is not an INI file: it holds the byte 2 at offset 4"},
      {lib.LoadthemeFieldsCfgByXML, "host_garbage.bin",
       "The XML file \"host_garbage.bin\" holds bytes of no text (line 1)"},
      {lib.LoadthemeFieldsCfgByXML, "host_cut.xml",
       "File \"host_cut.xml\" holds no theme fields: no whole MetaData element"},
      {lib.LoadthemeFieldsCfgByXML, "host_nested.xml",
       "The XML file \"host_nested.xml\" nests elements more than 256 deep (line 1)"},
      {lib.LoadthemeFieldsCfgByXML, "host_laughs.xml",
       "The XML file \"host_laughs.xml\" declares a document type, whose entities this reader does not expand "
       "(line 2)"},
      {lib.LoadthemeFieldsCfgByIni, "host_folder.ini", "File \"host_folder.ini\" is a folder"},
      {lib.LoadthemeFieldsCfgByXML, "/dev/zero", "File \"/dev/zero\" is not a regular file"},
  };
  /* After each refused load, the fields loaded earlier must still be there. The saved INI must
     hold section 01000101 with FieldCode 16777473, which is 0x01000101 in decimal. The old file is
     removed first so that only this save's output is checked. */
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    expect_error(cases[i].load(cases[i].file), cases[i].file, cases[i].error);
    remove("host_kept.ini");
    expect_ok(lib.SavethemeFieldsCfgByIni("host_kept.ini"), "SavethemeFieldsCfgByIni after a refused load");
    check(file_holds("host_kept.ini", "[01000101]\nFieldCode=16777473\n"), "loading %s lost the fields", cases[i].file);
  }
  /* A save never reads a device (/dev/zero would grow without end) or a folder. */
  expect_error(lib.SavethemeFieldsCfgByIni("/dev/zero"), "SavethemeFieldsCfgByIni /dev/zero",
               "File \"/dev/zero\" is not a regular file");
  /* The XML save applies the same folder check as the INI load. */
  expect_error(lib.SavethemeFieldsCfgByXML("host_folder.ini"), "SavethemeFieldsCfgByXML of a folder",
               "File \"host_folder.ini\" is a folder");
  remove("host_garbage.bin");
  remove("host_cut.xml");
  remove("host_nested.xml");
  remove("host_laughs.xml");
  remove("host_kept.ini");
  rmdir("host_folder.ini");
}

/* A hand-written INI file goes through the XML form and back. */
static void test_theme_field_files(void) {
  /* A foreign [Host] section beside one field section, 01000101 (FieldCode 16777473 = 0x01000101),
     with two value profiles. Only the field section may reach the XML form. */
  write_text("host_fields.ini",
             "[Host]\nKeep=1\n\n[01000101]\nFieldCode=16777473\nFieldName=RxLev\nFieldFmt=%.1f\n"
             "FieldMin=-110\nFieldMax=-40\nCount=2\nValue00=-90\nColor00=255\nValue01=-60\nColor01=65280\n");
  expect_ok(lib.LoadthemeFieldsCfgByIni("host_fields.ini"), "LoadthemeFieldsCfgByIni");
  remove("host_fields.xml");
  expect_ok(lib.SavethemeFieldsCfgByXML("host_fields.xml"), "SavethemeFieldsCfgByXML");
  check(file_holds("host_fields.xml", "<FieldTag>01000101</FieldTag>"), "XML form lacks the field tag");
  check(file_holds("host_fields.xml", "<Value>-60</Value>"), "XML form lacks the second profile");
  check(!file_holds("host_fields.xml", "Keep"), "XML form took a section that is not a field");

  /* The target INI already holds a foreign section and a field 0000abcd (FieldCode 43981 = 0xabcd)
     that is no longer loaded. The save must keep the first and drop the second. */
  write_text("host_copy.ini", "[Host]\nKeep=1\n[0000abcd]\nFieldCode=43981\n");
  expect_ok(lib.LoadthemeFieldsCfgByXML("host_fields.xml"), "LoadthemeFieldsCfgByXML");
  expect_ok(lib.SavethemeFieldsCfgByIni("host_copy.ini"), "SavethemeFieldsCfgByIni");
  check(file_holds("host_copy.ini", "[Host]\nKeep=1\n"), "INI save lost another section");
  check(!file_holds("host_copy.ini", "0000abcd"), "INI save kept a field that is gone");
  check(file_holds("host_copy.ini", "FieldName=RxLev\nFieldFmt=%.1f\n"), "INI save lost the field");
  check(file_holds("host_copy.ini", "FieldMin=-110\nFieldMax=-40\n"), "INI save lost the bounds");
  /* The profile comes back with DrawMode and DrawSize written as 0, although the hand-written
     source had neither, in the order checked here. */
  check(file_holds("host_copy.ini", "Value01=-60\nDrawMode01=0\nDrawSize01=0\nColor01=65280\n"),
        "INI save lost the second profile");

  /* A load that stops at a bad number changes none of the fields. */
  write_text("host_bad.xml",
             "<THEMEROOT>\n<MetaData>\n<FieldStruct>\n<FieldName>Good</FieldName>\n<FieldFmt>%.0f</FieldFmt>\n"
             "<FieldTag>01000102</FieldTag><FieldIndex>2</FieldIndex><FieldKind>0</FieldKind><FieldSize>4</FieldSize>\n"
             "<FieldOffset>0</FieldOffset><FieldScale>1</FieldScale><FieldMax>9</FieldMax><FieldMin>0</FieldMin>\n"
             "<FieldType>0</FieldType><FieldProperty>0</FieldProperty><FieldColor>0</FieldColor>\n"
             "<FieldMaxColor>0</FieldMaxColor><ProfilesCount>0</ProfilesCount>\n</FieldStruct>\n"
             "<FieldStruct>\n<FieldName>Bad</FieldName>\n<FieldTag>01000103</FieldTag>\n"
             "<FieldIndex>x3</FieldIndex>\n</FieldStruct>\n</MetaData>\n</THEMEROOT>\n");
  /* FieldIndex x3 in the second FieldStruct is the bad number. The first, whole struct (01000102)
     must not be kept either, and 01000101 from the previous load must stay. */
  expect_error(lib.LoadthemeFieldsCfgByXML("host_bad.xml"), "LoadthemeFieldsCfgByXML bad number",
               "'x3' is not a valid integer value");
  expect_ok(lib.SavethemeFieldsCfgByIni("host_copy.ini"), "SavethemeFieldsCfgByIni after a bad load");
  check(file_holds("host_copy.ini", "[01000101]\n") && !file_holds("host_copy.ini", "01000102") &&
            !file_holds("host_copy.ini", "01000103"),
        "a stopped load changed the fields");
  remove("host_bad.xml");
  /* Runs at this point because 01000101 is loaded, so each refused load in that test can be seen
     to leave the field in place. */
  test_garbage_field_files();

  /* A missing file, a NULL name and an empty name are each refused with a message; only the
     missing file's text is checked exactly. */
  expect_error(lib.LoadthemeFieldsCfgByIni("no_such_fields.ini"), "LoadthemeFieldsCfgByIni missing file",
               "File \"no_such_fields.ini\" does not exist");
  expect_error(lib.LoadthemeFieldsCfgByXML(NULL), "LoadthemeFieldsCfgByXML null", NULL);
  expect_error(lib.LoadthemeFieldsCfgByIni(NULL), "LoadthemeFieldsCfgByIni null", NULL);
  expect_error(lib.SavethemeFieldsCfgByXML(""), "SavethemeFieldsCfgByXML empty name", NULL);
  remove("host_fields.ini");
  remove("host_fields.xml");
  remove("host_copy.ini");
}

static void test_registration(void) {
  /* 0x1FF is accepted, while 0xFF and the built-in 1 are refused as present, with the code shown
     as four hex digits. A NULL name is refused but an empty one is accepted, here and for the
     readers and model lists below. */
  expect_ok(lib.RegisterThemeCategory(0x1FF, "Host category"), "RegisterThemeCategory 0x1FF");
  expect_error(lib.RegisterThemeCategory(0xFF, "again"), "RegisterThemeCategory duplicate",
               "Theme Type code 00FF already exist!");
  expect_error(lib.RegisterThemeCategory(1, "GSM again"), "RegisterThemeCategory built-in duplicate",
               "Theme Type code 0001 already exist!");
  expect_error(lib.RegisterThemeCategory(40, NULL), "RegisterThemeCategory null name", NULL);
  expect_ok(lib.RegisterThemeCategory(41, ""), "RegisterThemeCategory empty name");

  /* A repeated code, NULL functions and a NULL name each fail. Code 0x06000000 is already held by
     the built-in Measurement reader, and its message prints the code in hex without leading zeros. */
  expect_ok(lib.RegisterThemeIO(0x1000100, 0, "Host reader", create_reader, free_reader), "RegisterThemeIO");
  expect_error(lib.RegisterThemeIO(0x1000100, 0, "Host reader", create_reader, free_reader),
               "RegisterThemeIO duplicate", NULL);
  expect_error(lib.RegisterThemeIO(0x1000200, 0, "No functions", NULL, NULL), "RegisterThemeIO null", NULL);
  expect_error(lib.RegisterThemeIO(0x1000300, 0, NULL, create_reader, free_reader), "RegisterThemeIO null name",
               NULL);
  expect_ok(lib.RegisterThemeIO(0x1000400, 0, "", create_reader, free_reader), "RegisterThemeIO empty name");
  /* The library's own "Measurement" reader holds its code from the start. */
  expect_error(lib.RegisterThemeIO(0x06000000, 0, "Measurement", create_reader, free_reader),
               "RegisterThemeIO built-in duplicate", "ThemeIO Type code 6000000 already exist!");

  /* Model and model-list codes refuse repeats, and a model list needs both of its functions. */
  expect_ok(lib.RegisterModelIO(0x31, 7, 8), "RegisterModelIO");
  expect_error(lib.RegisterModelIO(0x31, 7, 8), "RegisterModelIO duplicate", "Model Type code 0031 already exist!");

  /* This registers list 0x32 (50 in decimal) with a factory that gives no reader. It makes every
     later CreateOverlay fail, which is why main runs this test last. */
  expect_ok(lib.RegisterModelsIO(0x32, "Sites", create_reader, free_reader), "RegisterModelsIO");
  expect_error(lib.RegisterModelsIO(0x32, "Sites", create_reader, free_reader), "RegisterModelsIO duplicate",
               "ModelList Type code 0032 already exist!");
  expect_ok(lib.RegisterModelsIO(0x33, "", create_reader, free_reader), "RegisterModelsIO empty name");
  expect_error(lib.RegisterModelsIO(0x34, "Cells", create_reader, NULL), "RegisterModelsIO null FreeIO", NULL);

  /* Field description code 0 is already registered, so adding it again fails with the theme-type
     message. */
  expect_ok(lib.AddFieldDescripFunction(0x100, "Host text", describe), "AddFieldDescripFunction");
  expect_error(lib.AddFieldDescripFunction(0, "Range again", describe), "AddFieldDescripFunction duplicate",
               "Theme Type code 0000 already exist!");

  test_theme_field_files();

  /* A model list whose CreateIO gives no reader: every geo set makes one
   * group per list, so no overlay can be made, and the host is told why. */
  TVirtualOverlay* overlay = NULL;
  /* The 50 in the message is 0x32 in decimal. The out variable must stay NULL when no overlay is
     made. */
  expect_error(lib.CreateOverlay(0, &overlay), "CreateOverlay with a model list without reader",
               "Unsupport Model Type 50");
  check(overlay == NULL, "CreateOverlay gave an overlay it could not make");
}

/* Gets the size by seeking to the end; returns -1 when the file cannot be opened. */
static long file_size(const char* name) {
  FILE* f = fopen(name, "rb");
  if (!f) return -1;
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fclose(f);
  return size;
}

/* A BMP starts with 'BM' and keeps its bits per pixel at byte 28. Requiring 24 means a save under
   a .png name must still write a 24-bit bitmap. */
static int is_bitmap(const char* name) {
  unsigned char header[30] = {0};
  FILE* f = fopen(name, "rb");
  if (!f) return 0;
  size_t got = fread(header, 1, sizeof header, f);
  fclose(f);
  return got == sizeof header && header[0] == 'B' && header[1] == 'M' && header[28] == 24;
}

/* Declared here because the pixel comparison below uses it before its definition. */
static char* file_text(const char* name, long* size);

/* The picture in memory is the saved bitmap's: same size, and every pixel
 * of the bottom-up, blue-first, row-padded file equal to its row-major RGB. */
static void test_pixels_match_snapshot(TVirtualOverlay* overlay, const char* picture) {
  /* A NULL buffer with size 0 asks only for the picture's dimensions. */
  int32_t width = -1, height = -1;
  expect_ok(lib.RenderSnapshotPixels(overlay, &width, &height, NULL, 0), "RenderSnapshotPixels size");
  check(width == 299 && height == 160, "RenderSnapshotPixels size %dx%d", width, height);
  long size = 0;
  unsigned char* file = (unsigned char*)file_text(picture, &size);
  /* BMP rows are padded to multiples of 4 bytes. For 299 pixels, 897 bytes round up to 900, so the
     file is 54 + 900 × 160 = 144054 bytes, while the packed RGB buffer needs 299 × 160 × 3 =
     143520. */
  const long stride = (width * 3L + 3) / 4 * 4;
  const int64_t needed = (int64_t)width * height * 3;
  uint8_t* rgb = malloc((size_t)needed);
  check(file != NULL && rgb != NULL && size == 54 + stride * height, "cannot compare with %s", picture);
  if (file && rgb && size == 54 + stride * height) {
    /* A buffer one byte short must be refused, with both byte counts in the message. */
    expect_error(lib.RenderSnapshotPixels(overlay, &width, &height, rgb, needed - 1),
                 "RenderSnapshotPixels small buffer",
                 "The pixel buffer holds 143519 bytes; the 299x160 picture needs 143520");
    expect_ok(lib.RenderSnapshotPixels(overlay, &width, &height, rgb, needed), "RenderSnapshotPixels");
    long differing = 0;
    /* Buffer row y is file row height-1-y, because the file is bottom-up, and the file stores each
       pixel blue first, so channel c maps to byte 2-c. */
    for (long y = 0; y < height; ++y)
      for (long x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
          differing += rgb[(y * width + x) * 3 + c] != file[54 + (height - 1 - y) * stride + x * 3 + 2 - c];
    check(differing == 0, "%ld colour bytes differ from the saved snapshot", differing);
  }
  free(rgb);
  free(file);
  /* A NULL overlay and a NULL width pointer are refused rather than dereferenced. */
  expect_error(lib.RenderSnapshotPixels(NULL, &width, &height, NULL, 0), "RenderSnapshotPixels null overlay",
               "Not an overlay of this library");
  expect_error(lib.RenderSnapshotPixels(overlay, NULL, &height, NULL, 0), "RenderSnapshotPixels null width", NULL);
}

static void test_operations(void) {
  TVirtualOverlay* overlay = NULL;
  expect_ok(lib.CreateOverlay(12345, &overlay), "CreateOverlay");
  /* Every operation lives in the overlay's Ops table and takes the overlay itself as its first
     argument. */
  check(overlay != NULL && overlay->Ops != NULL, "CreateOverlay gave no overlay");
  if (!overlay) return;
  const TOverlayOperations* ops = overlay->Ops;

  /* mkstemps replaces XXXXXX but keeps the 4-character suffix, so the name ends in .png although
     the library writes a bitmap there. */
  char picture[] = "/tmp/zev_c_host_XXXXXX.png";
  int fd = mkstemps(picture, 4);
  check(fd >= 0, "cannot make a temporary file");
  close(fd);

  /* empty_rect holds the same values TTuningDataIO::GetBounds gives when no record has a position,
     so ZoomToRect must treat it as nothing to zoom to. */
  TRect2D rect = {0, 10, 10, 0};
  TRect2D empty_rect = {2147483647.0, -2147483647.0, -2147483647.0, 2147483647.0};
  TOverlayPoint at = {5, 5};
  TOverlayFontRec font;
  memset(&font, 0, sizeof font);
  memcpy(font.Name, "Arial", 5);
  font.Size = 12;
  TOverlayLegendRec legend;
  memset(&legend, 0, sizeof legend);
  legend.Caption = "Legend";
  legend.Font = font;

  expect_ok(ops->BeginLayerUpdate(overlay), "BeginLayerUpdate");
  expect_ok(ops->EndLayerUpdate(overlay), "EndLayerUpdate");
  expect_ok(ops->ShowAllLayers(overlay), "ShowAllLayers");
  expect_ok(ops->ClearLayers(overlay), "ClearLayers");
  /* At 320x200 the map area is 299x160, once the margins named below are taken off. */
  expect_ok(ops->SetSize(overlay, 320, 200), "SetSize");
  expect_ok(ops->SaveSnapshot(overlay, picture), "SaveSnapshot");
  check(is_bitmap(picture), "snapshot under a .png name is not a 24-bit bitmap");
  /* Map area: 320 - 21 wide, 200 - 21 - 19 high; rows padded to 4 bytes. */
  check(file_size(picture) == 54 + ((299 * 3 + 3) / 4 * 4) * 160, "snapshot size %ld", file_size(picture));
  test_pixels_match_snapshot(overlay, picture);
  /* GDAL is opened by the first table conversion, not by the library's start. */
  void* gdal = dlopen(ZEV_GDAL_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  check(gdal == NULL, "%s was loaded before any table was converted", ZEV_GDAL_LIBRARY);
  if (gdal) dlclose(gdal);
  /* The document is empty: calls with nothing to act on succeed. */
  expect_ok(ops->ZoomToThemes(overlay), "ZoomToThemes");
  expect_ok(ops->ZoomToMaps(overlay), "ZoomToMaps");
  expect_ok(ops->ZoomToModels(overlay), "ZoomToModels");
  expect_ok(ops->ZoomFull(overlay), "ZoomFull");
  expect_ok(ops->CloseMaps(overlay), "CloseMaps");
  expect_ok(ops->CloseThemes(overlay), "CloseThemes");
  expect_ok(ops->CloseModels(overlay), "CloseModels");
  expect_ok(ops->ClearEventLegend(overlay), "ClearEventLegend");
  expect_ok(ops->Reserved15(overlay, 1, 2, 3), "Reserved15");
  expect_ok(ops->Reserved17(overlay), "Reserved17");
  expect_ok(ops->Reserved18(overlay), "Reserved18");
  expect_ok(ops->Reserved21(overlay, 1, 2, 3), "Reserved21");
  /* Nothing to act on by the operation's own rules. */
  expect_ok(ops->ZoomToRect(overlay, &empty_rect), "ZoomToRect of an invalid rectangle");
  expect_ok(ops->ImportMapFile(overlay, "roads.xyz"), "ImportMapFile of a name not imported");
  check(ops->ImportMapFile(overlay, "roads.shp") == 0 && strstr(lib.GetLastErrorText(), "roads.shp") != NULL,
        "ImportMapFile of a missing shape file must fail naming it: %s", lib.GetLastErrorText());
  /* An unregistered theme code, or an empty name, succeeds without adding anything. */
  expect_ok(ops->AddTheme(overlay, 0x7777, "theme.dat"), "AddTheme without a theme group");
  expect_ok(ops->AddTheme(overlay, 0x1000100, ""), "AddTheme with an empty name");
  /* ShowLegend answers 0 even when it works, so only the empty error text shows success here. */
  check(ops->ShowLegend(overlay, 0) == 0, "ShowLegend(0) must return 0");
  check(strcmp(lib.GetLastErrorText(), "") == 0, "hiding the legend left an error: %s", lib.GetLastErrorText());
  /* Given something to act on that this version cannot do: 0 and why. */
  expect_ok(ops->ZoomToRect(overlay, &rect), "ZoomToRect");
  expect_error(ops->ImportMapFile(overlay, "roads.mif"), "ImportMapFile of a missing .mif",
               "File roads.mif is not existing");
  expect_error(ops->ImportMapFile(overlay, "hills.DEM"), "ImportMapFile of a missing .DEM",
               "File hills.DEM is not existing");
  /* A drawing that cannot be imported says why, and where. */
  write_text("host_comma.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1,5\n20\n0\n0\nENDSEC\n0\nEOF\n");
  expect_error(ops->ImportMapFile(overlay, "host_comma.dxf"), "ImportMapFile of a DXF with a bad number",
               "Invalid Floating point conversion\r\nError occured at or near line number 10");
  write_text("host_cut.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n");
  /* Each problem is given as file(line) and joined with semicolons; because nothing at all could
     be imported, the call fails. */
  expect_error(ops->ImportMapFile(overlay, "host_cut.dxf"), "ImportMapFile of a DXF cut short",
               "Nothing to import from host_cut.dxf: host_cut.dxf(6): LINE cut off by the end of the file: skipped; "
               "host_cut.dxf(10): section without ENDSEC at the end of the file");
  remove("host_comma.dxf");
  remove("host_cut.dxf");
  /* The argument is a prefix of folder names, and the message quotes it. */
  expect_error(ops->LoadMapFolder(overlay, "/nonexistent/maps/city_"), "LoadMapFolder without map folders",
               "No map folder with an index file was found for the prefix \"/nonexistent/maps/city_\"");
  expect_ok(ops->SetLegendOptions(overlay, &legend), "SetLegendOptions");
  check(ops->ShowLegend(overlay, 1) == 0, "ShowLegend must return 0");
  check(strcmp(lib.GetLastErrorText(), "") == 0, "showing the legend left an error: %s", lib.GetLastErrorText());
  expect_ok(ops->SetTitle(overlay, "Drive test", &at, &font), "SetTitle");
  expect_ok(ops->ClearTitle(overlay), "ClearTitle");
  expect_ok(ops->ClearTitle(overlay), "ClearTitle without a title");

  /* Bad input: 0 and a message, never a crash. */
  expect_error(ops->ZoomToRect(overlay, NULL), "ZoomToRect null", NULL);
  expect_error(ops->SetLegendOptions(overlay, NULL), "SetLegendOptions null", NULL);
  expect_error(ops->SetTitle(overlay, NULL, &at, &font), "SetTitle null text", NULL);
  expect_error(ops->SetTitle(overlay, "x", NULL, &font), "SetTitle null point", NULL);
  expect_error(ops->SetTitle(overlay, "x", &at, NULL), "SetTitle null font", NULL);
  expect_error(ops->SaveSnapshot(overlay, NULL), "SaveSnapshot null", NULL);
  expect_error(ops->SaveSnapshot(overlay, ""), "SaveSnapshot empty name", NULL);
  expect_error(ops->SaveSnapshot(overlay, "/nonexistent-folder/picture.bmp"), "SaveSnapshot unwritable", NULL);
  expect_error(ops->SetSize(overlay, 0, 100), "SetSize zero width", NULL);
  expect_error(ops->AddTheme(overlay, 1, NULL), "AddTheme null", NULL);
  expect_error(ops->ImportMapFile(overlay, NULL), "ImportMapFile null", NULL);
  expect_error(ops->LoadMapFolder(overlay, NULL), "LoadMapFolder null", NULL);
  /* The overlay must stay usable after a string of refused calls. */
  expect_ok(ops->SetSize(overlay, 100, 100), "SetSize after a failure");

  /* FreeOverlay clears the caller's variable, so a second free sees NULL and is refused instead of
     freeing twice. */
  expect_ok(lib.FreeOverlay(&overlay), "FreeOverlay");
  check(overlay == NULL, "FreeOverlay left the variable set");
  expect_error(lib.FreeOverlay(&overlay), "FreeOverlay of null", NULL);
  expect_error(lib.FreeOverlay(NULL), "FreeOverlay null variable", NULL);
  expect_error(lib.CreateOverlay(0, NULL), "CreateOverlay null variable", NULL);

  /* A second life after the first overlay is gone, and two at once. */
  TVirtualOverlay* first = NULL;
  TVirtualOverlay* second = NULL;
  /* Both overlays share one application object. Freeing the first must not release it while the
     second still saves, because ReleaseOwnApplication is meant for the last overlay only. */
  expect_ok(lib.CreateOverlay(0, &first), "CreateOverlay again");
  expect_ok(lib.CreateOverlay(0, &second), "CreateOverlay second");
  if (first && second) {
    expect_ok(first->Ops->SaveSnapshot(first, picture), "SaveSnapshot of the first");
    expect_ok(lib.FreeOverlay(&first), "FreeOverlay first");
    expect_ok(second->Ops->SaveSnapshot(second, picture), "SaveSnapshot of the second");
    expect_ok(lib.FreeOverlay(&second), "FreeOverlay second");
  }
  remove(picture);
}

/* Pixels of one colour in a 24-bit bottom-up bitmap. */
static long count_pixels(const char* name, unsigned char r, unsigned char g, unsigned char b) {
  FILE* f = fopen(name, "rb");
  if (!f) return -1;
  unsigned char header[54];
  long count = -1;
  if (fread(header, 1, sizeof header, f) == sizeof header) {
    /* Little-endian 32-bit fields at offsets 10, 18 and 22 hold the pixel data offset, the width
       and the height. The cast before the top shift keeps that byte out of int's sign bit. A
       positive height means bottom-up rows, which is the only case read here. */
    const long offset = header[10] | header[11] << 8 | header[12] << 16 | (long)header[13] << 24;
    const long width = header[18] | header[19] << 8 | header[20] << 16 | (long)header[21] << 24;
    const long height = header[22] | header[23] << 8 | header[24] << 16 | (long)header[25] << 24;
    const long row = (width * 3 + 3) / 4 * 4;
    unsigned char* pixels = malloc((size_t)(row * height));
    fseek(f, offset, SEEK_SET);
    if (pixels && fread(pixels, 1, (size_t)(row * height), f) == (size_t)(row * height)) {
      count = 0;
      for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
          const unsigned char* p = pixels + y * row + x * 3;
          /* Stored pixels are blue, green, red, so the comparison is reversed against the r, g, b
             arguments. */
          count += p[0] == b && p[1] == g && p[2] == r;
        }
    }
    free(pixels);
  }
  fclose(f);
  return count;
}

/* Calls that say what they did: a theme file that cannot be read is refused,
 * one that breaks when shown is named while the others are shown, and field
 * descriptions loaded after CreateOverlay colour the themes added after. */
static void test_themes_say_what_they_did(void) {
  TVirtualOverlay* overlay = NULL;
  expect_ok(lib.CreateOverlay(0, &overlay), "CreateOverlay for themes");
  if (!overlay) return;
  const TOverlayOperations* ops = overlay->Ops;
  /* The code under which RegisterTuningDataIO enters the built-in Measurement reader. */
  const int32_t measurement = 0x06000000;
  char picture[] = "/tmp/zev_c_host_themes_XXXXXX.bmp";
  int fd = mkstemps(picture, 4);
  check(fd >= 0, "cannot make a temporary file");
  close(fd);

  /* A missing file is refused by AddTheme itself, with the reason appended. */
  expect_error(ops->AddTheme(overlay, measurement, "no_such_drive.txt"), "AddTheme of a missing file",
               "The theme was not added: File \"no_such_drive.txt\" does not exist");
  /* Four space-separated points. The field file below describes field 0x06000000 (100663296 in
     decimal) with one colour profile, and it is loaded after CreateOverlay. */
  write_text("host_drive.txt", "1000 1000 -100\n1100 1100 -95\n1200 1200 -100\n1300 1300 -98\n");
  write_text("host_broken.txt", "broken\n");
  write_text("host_levels.ini",
             "[06000000]\nFieldCode=100663296\nFieldName=Level\nFieldType=0\nFieldMin=-120\nFieldMax=0\n"
             "FieldMaxColor=0\nCount=1\nValue00=-90\nColor00=255\n");
  expect_ok(lib.LoadthemeFieldsCfgByIni("host_levels.ini"), "LoadthemeFieldsCfgByIni after CreateOverlay");
  expect_ok(ops->AddTheme(overlay, measurement, "host_drive.txt"), "AddTheme of a drive test");
  /* The first line, broken, holds no tab or space, so ParseTuningData throws invalid tuning data
     file. AddTheme still accepts the file; the failure comes when the layers are shown, naming the
     file while the drive test is drawn. */
  expect_ok(ops->AddTheme(overlay, measurement, "host_broken.txt"), "AddTheme of a file that reads as no drive test");
  expect_error(ops->ShowAllLayers(overlay), "ShowAllLayers with a broken theme",
               "The theme \"host_broken.txt\" was not shown: invalid tuning data file");
  expect_ok(ops->ZoomToThemes(overlay), "ZoomToThemes");
  expect_ok(ops->ClearTitle(overlay), "ClearTitle");
  expect_ok(ops->SaveSnapshot(overlay, picture), "SaveSnapshot of the drive test");
  /* The profile's colour must appear on more than 8 pixels, which shows that themes added after
     the late field load are coloured by it. */
  const long red = count_pixels(picture, 255, 0, 0);
  check(red > 8, "the drive test shows %ld pixels of its field's colour", red);

  expect_ok(lib.FreeOverlay(&overlay), "FreeOverlay");
  remove(picture);
  remove("host_drive.txt");
  remove("host_broken.txt");
  remove("host_levels.ini");
}

/* A small tmpfs of its own on a fresh folder; 0, saying why, where mounting
 * is refused (it needs root). */
static int mount_small_disk(char* folder, const char* options) {
  /* mkdtemp fills in XXXXXX and creates the folder, which then becomes the mount point. */
  if (!mkdtemp(folder)) {
    check(0, "cannot make a folder for the small disk");
    return 0;
  }
  /* Mounting needs privileges; without them the full-disk checks are skipped and counted neither
     as passed nor as failed. */
  if (mount("tmpfs", folder, "tmpfs", 0, options) != 0) {
    printf("SKIPPED the full-disk checks: cannot mount a tmpfs: %s\n", strerror(errno));
    rmdir(folder);
    return 0;
  }
  return 1;
}

/* Takes every byte left on the disk of `folder`. */
static void fill_disk(const char* folder) {
  char name[512];
  char block[4096];
  snprintf(name, sizeof name, "%s/filler", folder);
  memset(block, 'x', sizeof block);
  FILE* f = fopen(name, "wb");
  check(f != NULL, "cannot make the filler file");
  if (!f) return;
  /* Unbuffered, so each block goes straight to the disk and the first short write shows at once,
     with errno set by that failing call. */
  setvbuf(f, NULL, _IONBF, 0);
  while (fwrite(block, 1, sizeof block, f) == sizeof block) {
  }
  /* The loop ends at the first short write; only ENOSPC shows the disk is really full and not
     broken in some other way. */
  check(errno == ENOSPC, "the small disk did not fill up: %s", strerror(errno));
  fclose(f);
}

/* The whole contents of a file (free them), or NULL. */
static char* file_text(const char* name, long* size) {
  *size = file_size(name);
  FILE* f = fopen(name, "rb");
  /* One byte more than the size is allocated but never set, so the text is not NUL-terminated and
     callers must compare by size. */
  char* text = *size >= 0 && f ? malloc((size_t)*size + 1) : NULL;
  if (text && fread(text, 1, (size_t)*size, f) != (size_t)*size) {
    free(text);
    text = NULL;
  }
  if (f) fclose(f);
  return text;
}

/* A save on a full disk fails with the system's reason and leaves the file
 * it would replace as it was, with no partial file beside it. */
static void expect_full_disk(int32_t result, const char* what, const char* file, const char* before, long size) {
  /* The message must carry the system's ENOSPC text, so the library has to pass on the reason
     rather than a generic failure. */
  check(result == 0, "%s on a full disk returned %d", what, result);
  check(strstr(lib.GetLastErrorText(), "No space left on device") != NULL, "%s on a full disk: error text '%s'", what,
        lib.GetLastErrorText());
  long after_size = 0;
  char* after = file_text(file, &after_size);
  check(after != NULL && after_size == size && memcmp(after, before, (size_t)size) == 0,
        "%s on a full disk changed the old file", what);
  free(after);
  char partial[600];
  /* The save writes beside the target under this name before replacing it; a failed save must
     remove it. */
  snprintf(partial, sizeof partial, "%s.writing", file);
  check(access(partial, F_OK) != 0, "%s on a full disk left %s", what, partial);
}

static void test_full_disk(void) {
  char disk[] = "/tmp/zev_c_host_disk_XXXXXX";
  /* 256 KiB leaves room for the saves made before filling, and SetSize 100x100 keeps the bitmap
     small. */
  if (!mount_small_disk(disk, "size=256k")) return;
  char ini[64], xml[64], picture[64];
  snprintf(ini, sizeof ini, "%s/fields.ini", disk);
  snprintf(xml, sizeof xml, "%s/fields.xml", disk);
  snprintf(picture, sizeof picture, "%s/picture.bmp", disk);
  TVirtualOverlay* overlay = NULL;
  expect_ok(lib.CreateOverlay(0, &overlay), "CreateOverlay for the full disk");
  if (overlay) {
    expect_ok(overlay->Ops->SetSize(overlay, 100, 100), "SetSize for the full disk");
    expect_ok(overlay->Ops->SaveSnapshot(overlay, picture), "SaveSnapshot before the disk is full");
  }
  expect_ok(lib.SavethemeFieldsCfgByIni(ini), "SavethemeFieldsCfgByIni before the disk is full");
  expect_ok(lib.SavethemeFieldsCfgByXML(xml), "SavethemeFieldsCfgByXML before the disk is full");
  long ini_size = 0, xml_size = 0, picture_size = 0;
  char* old_ini = file_text(ini, &ini_size);
  char* old_xml = file_text(xml, &xml_size);
  char* old_picture = file_text(picture, &picture_size);
  check(old_ini && old_xml && old_picture && ini_size > 0 && xml_size > 0 && picture_size > 0,
        "the saves before the disk is full wrote nothing");
  /* The first saves leave files to compare against; after this point every save must fail without
     touching them. */
  fill_disk(disk);
  if (old_ini && old_xml && old_picture) {
    expect_full_disk(lib.SavethemeFieldsCfgByIni(ini), "SavethemeFieldsCfgByIni", ini, old_ini, ini_size);
    expect_full_disk(lib.SavethemeFieldsCfgByXML(xml), "SavethemeFieldsCfgByXML", xml, old_xml, xml_size);
    if (overlay)
      expect_full_disk(overlay->Ops->SaveSnapshot(overlay, picture), "SaveSnapshot", picture, old_picture,
                       picture_size);
  }
  free(old_ini);
  free(old_xml);
  free(old_picture);
  if (overlay) expect_ok(lib.FreeOverlay(&overlay), "FreeOverlay after the full disk");
  /* MNT_DETACH unmounts even if something still holds the disk, so rmdir can remove the folder. */
  umount2(disk, MNT_DETACH);
  rmdir(disk);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s path/to/libzevAveveve.so\n", argv[0]);
    return 2;
  }
  /* RTLD_NOW resolves all of the library's symbols at load, so a missing dependency fails here
     rather than in the middle of a test. */
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  LOAD(FreeOverlay);
  LOAD(CreateOverlay);
  LOAD(RegisterModelIO);
  LOAD(RegisterModelsIO);
  LOAD(RegisterThemeIO);
  LOAD(RegisterThemeCategory);
  LOAD(SavethemeFieldsCfgByXML);
  LOAD(LoadthemeFieldsCfgByXML);
  LOAD(SavethemeFieldsCfgByIni);
  LOAD(LoadthemeFieldsCfgByIni);
  LOAD(AddFieldDescripFunction);
  LOAD(GetLastErrorText);
  LOAD(RenderSnapshotPixels);
  /* Tests run only when every export was found, since a NULL entry in lib would crash the first
     call to it. */
  if (failures == 0) {
    /* The operations first: the registrations end with a model list that
     * stops overlays from being made. */
    test_operations();
    test_themes_say_what_they_did();
    test_full_disk();
    test_registration();
  }
  dlclose(handle);
  /* Exit status 0 only when no check failed; 1 also covers a load failure, and 2 a missing
     argument. */
  printf("%d passed, %d failed\n", checks - failures, failures);
  return failures == 0 ? 0 : 1;
}
