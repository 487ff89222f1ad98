#pragma once
// What a geo set tells the controls around it. The numbers are those of the
// window messages the geo set sends; each arrives here as a direct call with
// a typed payload, in the order the geo set sends it.
//
// Two kinds of receivers:
// - the owner control (the organizer panel) that created the geo set hears
//   of state changes (1025) and document events (1026); what it raises while
//   handling them is logged and otherwise ignored;
// - the attached map controls hear everything else, from the last attached
//   control to the first. A control refuses a "before" message (1027 before
//   a close, 1041 before an item goes) by raising an exception of the
//   EDPSException family; the controls after it are then not told and the
//   geo set gives up the operation.
#include <cstdint>
#include <string>

class TdgtGeoSet;
class TTVNodeItem;
struct TCoordSys;

enum TGeoSetMessage : uint32_t {
  gmStateChanged = 1025,     // to the owner: TGeoSetStateFlags
  gmEvent = 1026,            // to the owner: TGeoSetEvent
  gmClosing = 1027,          // the geo set is about to close; refusable
  gmRedrawFirst = 1028,      // 1028 to 1032: the layers need redrawing
  gmRefresh = 1029,          // after gmManagersChanged
  gmManagersChanged = 1032,  // the managers were told of a change
  gmRedrawLast = 1032,
  gmThemeFieldsChanged = 1033,  // the theme field descriptions changed
  gmSelectThemeRecord = 1034,   // TThemeRecordMessage: select a record
  gmMoveToThemeRecord = 1035,   // TThemeRecordMessage: move to a record
  gmThemeRecordAction = 1036,   // TThemeRecordMessage: act on two integers
  gmItemRemoved = 1041,         // an item is about to leave the geo set; refusable
};

// Document events to the owner (message 1026).
enum TGeoSetEvent : int32_t {
  geBeforeOpen = 0,
  geAfterOpen = 1,
  geBeforeClose = 2,
  geAfterClose = 3,
  geBeforeSave = 4,
  geAfterSave = 5,
  geBeforeNewCoordSys = 6,
  geAfterNewCoordSys = 7,
};

// The state sent with message 1025. As a long parameter: byte 0 is 0xFF when
// active, byte 1 when the geo set needs saving, byte 2 when it is new.
struct TGeoSetStateFlags {
  bool Active = false;
  bool NeedsSave = false;
  bool IsNew = false;

  int32_t LongParam() const { return (Active ? 0xFF : 0) | (NeedsSave ? 0xFF00 : 0) | (IsNew ? 0xFF0000 : 0); }
  static TGeoSetStateFlags FromLongParam(int32_t value) {
    return {(value & 0xFF) != 0, (value & 0xFF00) != 0, (value & 0xFF0000) != 0};
  }
  bool operator==(const TGeoSetStateFlags&) const = default;
};

// The record of messages 1034 to 1036: the theme layer, by caption, and the
// record index or the two integers of the action.
struct TThemeRecordMessage {
  std::string LayerCaption;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
};

// The organizer panel implements this next to being the geo set's owner.
class TGeoSetOwnerControl {
public:
  virtual void GeoSetStateChanged(TdgtGeoSet& geoSet, TGeoSetStateFlags state) = 0;  // 1025
  virtual void GeoSetEvent(TdgtGeoSet& geoSet, TGeoSetEvent event) = 0;              // 1026

protected:
  ~TGeoSetOwnerControl() = default;
};

// A map control implements this and attaches itself with
// TdgtGeoSet::AttachMapControl; it detaches before it goes.
class TGeoSetMapControl {
public:
  // 1027. Raising an EDPSException keeps the geo set open.
  virtual void GeoSetClosing(TdgtGeoSet& geoSet) = 0;
  // 1028 to 1032 (`message` tells which).
  virtual void GeoSetRedraw(TdgtGeoSet& geoSet, uint32_t message) = 0;
  // 1033.
  virtual void ThemeFieldsChanged(TdgtGeoSet& geoSet) = 0;
  // 1034 to 1036.
  virtual void ThemeRecord(TdgtGeoSet& geoSet, uint32_t message, const TThemeRecordMessage& record) = 0;
  // 1041: the layers that show `item` (or its maps) go now, since the item
  // goes after this returns. Raising an EDPSException keeps the item.
  virtual void GeoSetItemRemoved(TdgtGeoSet& geoSet, TTVNodeItem& item) = 0;
  // The geo set's coordinate system (TdgtGeoSet::ApplyProjection).
  virtual void ApplyCoordSys(TdgtGeoSet& geoSet, const TCoordSys& coordSys) = 0;

protected:
  ~TGeoSetMapControl() = default;
};
