/*
 * Registers four host reader factories under private type codes and checks TThemeIOHandle, which
 * gets a reader from the registry's factory by type code, forwards calls to it and hands it back
 * to the registered free function when the handle is destroyed or replaced. The counters in
 * HostReaderLog record how many readers each path created, opened and freed, so SetUp clears the
 * log before every test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "HostThemeReader.h"
#include "core/Exceptions.h"
#include "document/zirORIDataBase.h"
#include "support/RaisedMessage.h"
#include "themes/ThemeIOHandle.h"
#include "themes/TuningDataIO.h"

namespace {

constexpr int32_t HostCode = 0x01000100;
constexpr int32_t NothingCode = 0x01000200;
constexpr int32_t FailCode = 0x01000300;
constexpr int32_t GridCode = 0x01000400;

class ThemeIOHandle : public ::testing::Test {
protected:
  // The registry is process-wide, so the four codes are added once for the whole suite; GridCode
  // gets data type 2 and the other three get 0.
  static void SetUpTestSuite() {
    TzirORIDataBase::AddThemeIO(HostCode, 0, "Host points", HostCreateIO, HostFreeIO);
    TzirORIDataBase::AddThemeIO(NothingCode, 0, "Host nothing", HostCreateNothing, HostFreeIO);
    TzirORIDataBase::AddThemeIO(FailCode, 0, "Host failure", HostCreateButFail, HostFreeIO);
    TzirORIDataBase::AddThemeIO(GridCode, 2, "Host grid", HostCreateIO, HostFreeIO);
  }
  void SetUp() override { HostReaderLog() = {}; }
};

// The library walks a host's reader through the registry in the order a
// point theme does, over the slots of the public classes.
TEST_F(ThemeIOHandle, CallsTheHostReaderInSlotOrderAndFreesIt) {
  {
    TThemeIOHandle handle(HostCode);
    EXPECT_EQ(HostReaderLog().Created, 1);
    EXPECT_EQ(HostReaderLog().LastCode, HostCode);
    handle->Open("drive.dat");
    uint8_t header[ZEV_THEME_HEADER_SIZE] = {};
    handle->GetHeader(header);
    EXPECT_EQ(header[ZEV_THEME_HEADER_SIZE - 1], 7);
    TRect2D bounds{};
    handle->GetBounds(&bounds);
    EXPECT_EQ(bounds.Top, 22);
    // The load and record calls that follow assume access mode 0, so the test stops here if the
    // reader reports another mode.
    ASSERT_EQ(handle->GetAccessMode(), 0);
    handle->Load("drive.dat");
    EXPECT_STREQ(handle->GetFileName(), "drive.dat");

    TThemeVectorObjIO* points = handle.VectorReader();
    int32_t overlap = 0;
    EXPECT_EQ(points->GetOverlapMode(&overlap), 2);
    EXPECT_EQ(overlap, 2);
    ASSERT_EQ(points->GetRecordCount(), 3);
    EXPECT_EQ(points->Seek(1), 1);
    TPoint2D at{};
    points->GetPosition(&at);
    EXPECT_EQ(at.X, 11);
    EXPECT_EQ(at.Y, 21);
    EXPECT_TRUE(points->IsCurrentMarked());
    EXPECT_EQ(points->GetValue(0), 6);
    EXPECT_EQ(points->GetValue(1), 1);
    EXPECT_EQ(points->GetValue(2), -9999);
    points->SelectRecord(1);
    EXPECT_TRUE(points->IsCurrentSelected());
    EXPECT_TRUE(handle->IsLoaded());
    handle->Close();
    // Close leaves the reader allocated; only the end of the handle's scope frees it.
    EXPECT_EQ(HostReaderLog().Freed, 0);
  }
  EXPECT_EQ(HostReaderLog().Freed, 1);
}

TEST_F(ThemeIOHandle, FreesTheReaderWhenOpeningFails) {
  // The handle is destroyed while the exception unwinds, and that must still free its reader even
  // though Open never succeeded.
  EXPECT_THROW(
      {
        TThemeIOHandle handle(HostCode);
        handle->Open("bad");
      },
      std::runtime_error);
  EXPECT_EQ(HostReaderLog().Created, 1);
  EXPECT_EQ(HostReaderLog().Freed, 1);
  EXPECT_EQ(HostReaderLog().Opened, 0);
}

TEST_F(ThemeIOHandle, RefusesCodesAndFactoriesThatGiveNoReader) {
  // The code appears in the message as hex digits without a prefix: 0x7654321 gives 7654321.
  EXPECT_EQ(RaisedMessage<EDPSException>([] { TThemeIOHandle handle(0x7654321); }),
            "No theme reader is registered for type code 7654321");
  EXPECT_EQ(RaisedMessage<EDPSException>([] { TThemeIOHandle handle(NothingCode); }),
            "The theme reader of type code 1000200 could not be created");
  // A factory that produces no reader leaves nothing to free.
  EXPECT_EQ(HostReaderLog().Freed, 0);
  // A reader made before the factory answered failure is handed back.
  EXPECT_THROW(TThemeIOHandle handle(FailCode), EDPSException);
  EXPECT_EQ(HostReaderLog().Created, 1);
  EXPECT_EQ(HostReaderLog().Freed, 1);
}

TEST_F(ThemeIOHandle, OnlyPointReadersHaveTheVectorView) {
  TThemeIOHandle handle(GridCode);
  EXPECT_EQ(handle.DataType(), 2);
  // Data type 2 is not a point reader, so asking for the vector view throws.
  EXPECT_THROW(handle.VectorReader(), EDPSClassTypeMismatch);
}

TEST_F(ThemeIOHandle, MovingHandsOverTheReaderOnce) {
  {
    TThemeIOHandle first(HostCode);
    TThemeIOHandle second(std::move(first));
    // The moved-from handle holds no reader, so its destructor frees nothing.
    EXPECT_EQ(first.Reader(), nullptr);
    TThemeIOHandle third(HostCode);
    third = std::move(second);  // frees the reader third held
    EXPECT_EQ(HostReaderLog().Freed, 1);
    EXPECT_NE(third.Reader(), nullptr);
  }
  // Two readers were made, and the one moved twice is freed only once, when third goes out of
  // scope.
  EXPECT_EQ(HostReaderLog().Created, 2);
  EXPECT_EQ(HostReaderLog().Freed, 2);
}

// The library's own reader goes through the same path as a host's.
TEST_F(ThemeIOHandle, MakesTheBuiltInReader) {
  // The built-in reader may already be registered by another suite; a result of -1 sends the code
  // here to register it.
  if (TzirORIDataBase::ThemeIODataType(TuningDataIOCode) == -1) RegisterTuningDataIO();
  TThemeIOHandle handle(TuningDataIOCode);
  EXPECT_EQ(handle.VectorReader()->GetRecordCount(), 0);
  EXPECT_EQ(handle->GetAccessMode(), 0);
}

}  // namespace
