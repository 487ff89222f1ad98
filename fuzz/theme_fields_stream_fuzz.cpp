// The stream form of the theme fields (the option file's block) read from
// any bytes. Reading raises only EReadError and never stands past the end; a
// load gives fields in code order, each code once, with usable formats; what
// it saves reads back and saves the same bytes.
//
// Input: the bytes of the block.
#include "ThemeFieldsFuzzSupport.h"
#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AppLog().Enabled = false;
  TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  TdgtThemeFields fields;
  const bool read = Succeeds<EReadError>([&] { fields.LoadFromStream(stream); });
  FUZZ_CHECK(stream.Position() <= static_cast<int64_t>(size));
  CheckFields(fields);
  if (!read) return 0;
  for (int i = 1; i < fields.Count(); ++i) FUZZ_CHECK(fields.Codes(i - 1) < fields.Codes(i));
  FUZZ_CHECK(!fields.Modified());

  TMemoryStream saved;
  fields.SaveToStream(saved);
  saved.SetPosition(0);
  TdgtThemeFields again;
  FUZZ_CHECK(Succeeds([&] { again.LoadFromStream(saved); }));
  FUZZ_CHECK(saved.Position() == saved.Size());
  FUZZ_CHECK(SameFields(fields, again));
  TMemoryStream savedAgain;
  again.SaveToStream(savedAgain);
  FUZZ_CHECK(savedAgain.Bytes() == saved.Bytes());
  return 0;
}
