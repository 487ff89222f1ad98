#include "document/GeoSetManager.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "core/UserInterface.h"
#include "document/SaveTransaction.h"
#include "document/TreeNodeBinding.h"
#include "document/zirORIDataBase.h"
#include "projection/Projection.h"

namespace fs = std::filesystem;

ZEV_DEFINE_TREE_ITEM(TdgtGeoSet, TTVRootItem)

namespace {

constexpr const char* GeoSetFilter = "Geo Set(*.gsf)|*.gsf";
constexpr const char* GeoSetExtension = ".gsf";

fs::path FolderOf(const fs::path& fileName) { return fileName.parent_path() / ""; }

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  const fs::path first = fs::weakly_canonical(a.parent_path(), error);
  const fs::path second = fs::weakly_canonical(b.parent_path(), error);
  return first == second;
}

void CreateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw EInOutError("Cannot create folder \"" + folder.string() + "\": " + error.message());
}

std::string OpenErrorText(const std::exception& error, const fs::path& fileName) {
  if (dynamic_cast<const EDPSException*>(&error)) return error.what();
  return Format("The %s file '%s' cannot be opened: %s", {GeoSetFileKind, fileName.string(), error.what()});
}

}  // namespace

// --- Life ---------------------------------------------------------------------

TdgtGeoSet::TdgtGeoSet(TObject* owner) : TTVRootItem(owner), FProjection(CreateProjection()) { CreateManagers(); }

TdgtGeoSet::~TdgtGeoSet() {
  // The node goes first, while the managers whose nodes hang below it live.
  BeforeDestruction();
  FManagers.clear();
  for (const fs::path& file : FTempFiles) {
    std::error_code error;
    fs::remove(file, error);
    if (error) WriteLog("Cannot delete temporary file " + file.string() + ": " + error.message());
  }
}

void TdgtGeoSet::CreateManagers() {
  for (int index = 0; index < TzirORIDataBase::GeoItemCount(); ++index) {
    const TClassDescriptor& managerClass = TzirORIDataBase::GeoItemClass(index);
    const auto* itemClass = dynamic_cast<const TTreeItemClass*>(&managerClass);
    if (!itemClass || !managerClass.InheritsFrom(TdgtGeoSetItem::StaticClass()))
      throw EDPSType(Format("The class %s registered as geo item %d is not a geo set manager",
                            {managerClass.ClassName(), TzirORIDataBase::GeoItemCode(index)}));
    std::unique_ptr<TTVNodeItem> item = itemClass->CreateItem(this, nullptr);
    FManagers.emplace_back(static_cast<TdgtGeoSetItem*>(item.release()));
    FManagerCodes.push_back(TzirORIDataBase::GeoItemCode(index));
  }
}

void TdgtGeoSet::ResetContents() {
  for (const auto& manager : FManagers) {
    manager->Reset();
    manager->DoReset();
  }
  FProjection = CreateProjection();
}

void TdgtGeoSet::DoReset() {
  ResetContents();
  FFileName.clear();
  FHeader = TGeoSetHeader();
}

// --- Document operations ------------------------------------------------------

bool TdgtGeoSet::NewGeoSet(const TCoordSys& coordSys) {
  if (IsActive() && !CloseGeoSet(true)) return false;
  SendEvent(geBeforeNewCoordSys);
  Reload();
  FProjection->SetCoordSys(coordSys);
  SendEvent(geAfterNewCoordSys);
  RebuildTree();
  return true;
}

bool TdgtGeoSet::OpenGeoSet() {
  std::string fileName;
  if (!PickOpenFile(fileName, GeoSetFilter, GeoSetExtension, "Open Geo Set File")) return false;
  if (!CloseGeoSet(true)) return false;
  return LoadFromFile(fileName);
}

bool TdgtGeoSet::SaveGeoSet() { return FFileName.empty() ? SaveGeoSetAs() : SaveToFile(FFileName); }

bool TdgtGeoSet::SaveGeoSetAs() {
  if (!IsActive()) return false;
  std::string fileName = FFileName.string();
  if (!PickSaveFile(fileName, GeoSetFilter, GeoSetExtension, "Save Geo Set File")) return false;
  return SaveToFile(fileName);
}

bool TdgtGeoSet::CloseGeoSet(bool ask) {
  try {
    NotifyMapControls(gmClosing, nullptr, 0);
  } catch (const EDPSException& refusal) {
    if (ask) ShowError(refusal.what());
    return false;
  }
  SendEvent(geBeforeClose);
  if (ask && IsActive() && NeedsSave()) {
    switch (AskYesNoCancel("Current GeoSet is changed, save it?")) {
      case mrYes:
        if (!SaveGeoSet()) return false;
        break;
      case mrNo:
        break;
      default:
        return false;
    }
  }
  if (TTreeNodeBinding* node = Node()) node->Collapse(true);
  Reset();
  DoReset();
  StateChanged();
  SendEvent(geAfterClose);
  return true;
}

bool TdgtGeoSet::LoadFromFile(const fs::path& fileName) {
  SendEvent(geBeforeOpen);
  FLoading = true;
  FFileName = fs::absolute(fileName);
  try {
    RecoverSave(FFileName);
    std::error_code error;
    if (!fs::is_regular_file(FFileName, error))
      throw EDPSFileNotExists(Format("The %s file \n\r'%s' is not exists.", {GeoSetFileKind, FFileName.string()}));
    // The whole file is read first, so that nothing is read past its end.
    TFileStream file(FFileName, TFileMode::OpenRead);
    TMemoryStream contents(TByteReader(file).ReadBytes(file.Size(), "geo set file"));
    LoadFromStream(&contents);
  } catch (const std::exception& error) {
    FLoading = false;
    const std::string message = OpenErrorText(error, FFileName);
    Reset();
    DoReset();
    StateChanged();
    ShowError(message);
    return false;
  }
  FLoading = false;
  RebuildTree();
  StateChanged();
  SendEvent(geAfterOpen);
  return true;
}

bool TdgtGeoSet::SaveToFile(const fs::path& fileName) {
  SendEvent(geBeforeSave);
  if (IsBlank(fileName.string())) throw EDPSNullValue("Input null file name");
  std::lock_guard lock(FLock);
  const fs::path target = fs::absolute(fileName);
  const fs::path oldFileName = FFileName;
  const TGeoSetHeader oldHeader = FHeader;
  const bool neededSave = NeedsSave();
  const bool otherFolder = oldFileName.empty() || !SameFolder(oldFileName, target);
  try {
    TSaveTransaction save(target);
    FSave = &save;
    // Copied while the managers still find their files below the old folder.
    if (!oldFileName.empty() && otherFolder)
      for (const auto& manager : FManagers) manager->CopyFilesTo(FolderOf(target));
    FFileName = target;
    CreateFolder(target.parent_path());
    if (otherFolder)
      for (const auto& manager : FManagers) manager->PrepareFolders();
    TTVRootItem::SaveToFile(save.WritePath(target));
    save.Commit();
    FSave = nullptr;
  } catch (...) {
    FSave = nullptr;
    FFileName = oldFileName;
    FHeader = oldHeader;
    // The base put back the geo set's own state, but the managers were
    // marked clean as they were written.
    if (neededSave) SetState(isModified);
    throw;
  }
  for (const auto& manager : FManagers) {
    try {
      manager->RemoveDroppedFiles();
    } catch (const std::exception& error) {
      // The new file is in place; a file left behind only takes room.
      WriteLog(Format("%s could not remove dropped files: %s", {manager->GetCaption(), error.what()}));
    }
  }
  SetNodeText(GetCaption());
  StateChanged();
  SendEvent(geAfterSave);
  return true;
}

// --- The file -------------------------------------------------------------------

void TdgtGeoSet::LoadFromStream(TStream* stream) {
  if (!stream) return;
  std::lock_guard lock(FLock);
  Reset();
  ResetContents();
  try {
    TByteReader reader(*stream);
    if (reader.Remaining() < TGeoSetHeader::Size + 4)
      throw EDPSInvalidGeoSet(Format("This file size is not valid for a %s file", {GeoSetFileKind}));
    TGeoSetHeader header;
    header.Read(reader);
    const uint32_t size = reader.ReadUInt32("geo set record size");
    if (size > reader.Remaining())
      throw EDPSInvalidGeoSet(Format("This file size is not valid for a %s file", {GeoSetFileKind}));
    std::vector<uint8_t> record = reader.ReadBytes(size, "geo set record");
    CheckGeoSetRecord(record);
    // The check word is no field: the fields end where the padding does.
    record.resize(record.size() - 8);
    TMemoryStream block(std::move(record));
    ReadFromStream(block);
    CheckGeoSetRecordEnd(block.Position(), block.Size());
    header.WriteTime = header.WriteTime2 = TGeoSetHeader::Now().WriteTime;
    FHeader = header;
  } catch (const EInvalidCast&) {
    Reset();
    ResetContents();
    throw EDPSInvalidGeoSet(Format("The %s file holds the record of another class", {GeoSetFileKind}));
  } catch (const EDPSInvalidGeoSet&) {
    Reset();
    ResetContents();
    throw;
  } catch (const Exception& error) {
    Reset();
    ResetContents();
    throw EDPSInvalidGeoSet(Format("The %s file is damaged: %s", {GeoSetFileKind, error.what()}));
  } catch (...) {
    Reset();
    ResetContents();
    throw;
  }
  SetState(isClean);
  Validate();
  SetActive(true);
}

void TdgtGeoSet::SaveToStream(TStream* stream) {
  Validate();
  if (!stream || IsDeleted()) return;
  std::lock_guard lock(FLock);
  TMemoryStream block;
  WriteToStream(block);
  std::vector<uint8_t> record = block.Bytes();
  SealGeoSetRecord(record);
  if (record.size() > std::numeric_limits<uint32_t>::max())
    throw EDPSOutOfRange(Format("The record of the %s is too large to be saved", {ClassName()}));
  const TGeoSetHeader header = TGeoSetHeader::Now();
  TByteWriter writer(*stream);
  header.Write(writer);
  writer.WriteUInt32(static_cast<uint32_t>(record.size()));
  writer.WriteBytes(record);
  FHeader = header;
  SetActive(true);
  SetState(isClean);
}

void TdgtGeoSet::ReadData(TStream& stream) {
  FProjection->ReadFromStream(stream);
  ReadManagers(stream);
}

void TdgtGeoSet::WriteData(TStream& stream) {
  FProjection->WriteToStream(stream);
  WriteManagers(stream);
}

void TdgtGeoSet::ReadManagers(TStream& stream) {
  TByteReader reader(stream);
  const uint32_t count = reader.ReadUInt32("manager count");
  // A file may list fewer managers than are registered now, never more.
  if (count > FManagers.size())
    throw EDPSInvalidGeoSet(
        Format("The %s file lists %u managers, but only %d are registered", {GeoSetFileKind, count, ManagerCount()}));
  reader.CheckCount(count, 4, "manager indexes");
  std::vector<uint32_t> order;
  std::vector<bool> listed(FManagers.size(), false);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t index = reader.ReadUInt32("manager index");
    if (index >= FManagers.size() || listed[index])
      throw EDPSInvalidGeoSet(
          Format("The %s file lists manager index %u %s",
                 {GeoSetFileKind, index, index >= FManagers.size() ? "that does not exist" : "twice"}));
    listed[index] = true;
    order.push_back(index);
  }
  for (const uint32_t index : order) FManagers[index]->LoadFromStream(&stream);
}

void TdgtGeoSet::WriteManagers(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteUInt32(static_cast<uint32_t>(FManagers.size()));
  for (size_t index = 0; index < FManagers.size(); ++index) writer.WriteUInt32(static_cast<uint32_t>(index));
  for (const auto& manager : FManagers) manager->SaveToStream(&stream);
}

// --- State and tree -------------------------------------------------------------

bool TdgtGeoSet::NeedsSave() const {
  if (!IsActive()) return false;
  return GetState() != isClean ||
         std::any_of(FManagers.begin(), FManagers.end(), [](const auto& manager) { return manager->NeedsSave(); });
}

bool TdgtGeoSet::IsNew() const { return FFileName.empty(); }

std::string TdgtGeoSet::GetCaption() const { return FFileName.empty() ? "[Unsaved]" : FFileName.stem().string(); }

bool TdgtGeoSet::RefreshChildren() {
  if (!TTVRootItem::RefreshChildren()) return false;
  for (const auto& manager : FManagers)
    if (manager->ShowInTree()) manager->AddToTree(nullptr, Node());
  return true;
}

void TdgtGeoSet::RebuildTree() {
  if (FTreeNodes) AddToTree(FTreeNodes, nullptr);
}

void TdgtGeoSet::StateChanged() {
  NotifyOwner(gmStateChanged, this, TGeoSetStateFlags{IsActive(), NeedsSave(), IsNew()}.LongParam());
}

// --- Root -------------------------------------------------------------------------

fs::path TdgtGeoSet::GetBaseFolder() const { return FFileName.empty() ? fs::path() : FolderOf(FFileName); }

void TdgtGeoSet::Relocate(const fs::path& folder) {
  if (FFileName.empty() || folder.empty() || SameFolder(folder / FFileName.filename(), FFileName)) return;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    WriteLog("Cannot create folder \"" + folder.string() + "\": " + error.message() + "; the geo set stays in " +
             GetBaseFolder().string());
    return;
  }
  FFileName = fs::absolute(folder) / FFileName.filename();
}

void TdgtGeoSet::BroadcastChange(int32_t value) {
  for (const auto& manager : FManagers) manager->DoBroadcastChange(value);
  NotifyMapControls(gmManagersChanged, this, 0);
  NotifyMapControls(gmRefresh, this, 0);
}

template <class F>
void TdgtGeoSet::ForEachMapControl(F&& deliver) {
  // A control may detach controls while it is told; those are not told.
  const std::vector<TGeoSetMapControl*> controls = FMapControls;
  for (auto control = controls.rbegin(); control != controls.rend(); ++control)
    if (std::find(FMapControls.begin(), FMapControls.end(), *control) != FMapControls.end()) deliver(**control);
}

void TdgtGeoSet::NotifyMapControls(uint32_t message, TObject* item, int32_t /*value*/) {
  if (message == gmClosing) {
    ForEachMapControl([this](TGeoSetMapControl& control) { control.GeoSetClosing(*this); });
  } else if (message >= gmRedrawFirst && message <= gmRedrawLast) {
    ForEachMapControl([this, message](TGeoSetMapControl& control) { control.GeoSetRedraw(*this, message); });
  } else if (message == gmThemeFieldsChanged) {
    ForEachMapControl([this](TGeoSetMapControl& control) { control.ThemeFieldsChanged(*this); });
  } else if (message == gmItemRemoved) {
    auto* removed = dynamic_cast<TTVNodeItem*>(item);
    if (!removed) throw EDPSNullValue(Format("Message %u names no document item", {message}));
    ForEachMapControl([this, removed](TGeoSetMapControl& control) { control.GeoSetItemRemoved(*this, *removed); });
  } else if (message >= gmSelectThemeRecord && message <= gmThemeRecordAction) {
    throw EDPSOutOfRange(Format("Message %u carries a theme record; NotifyThemeRecord sends it", {message}));
  } else {
    throw EDPSOutOfRange(Format("The map controls take no geo set message %u", {message}));
  }
}

void TdgtGeoSet::NotifyThemeRecord(uint32_t message, const TThemeRecordMessage& record) {
  if (message < gmSelectThemeRecord || message > gmThemeRecordAction)
    throw EDPSOutOfRange(Format("Message %u carries no theme record", {message}));
  ForEachMapControl([&](TGeoSetMapControl& control) { control.ThemeRecord(*this, message, record); });
}

void TdgtGeoSet::NotifyOwner(uint32_t message, TObject* /*item*/, int32_t value) {
  auto* owner = dynamic_cast<TGeoSetOwnerControl*>(GetOwner());
  if (!owner) return;
  try {
    if (message == gmStateChanged)
      owner->GeoSetStateChanged(*this, TGeoSetStateFlags::FromLongParam(value));
    else if (message == gmEvent)
      owner->GeoSetEvent(*this, static_cast<TGeoSetEvent>(value));
    else
      throw EDPSOutOfRange(Format("The owner takes no geo set message %u", {message}));
  } catch (const std::exception& error) {
    WriteLog(Format("Geo set message %u to the owner failed: %s", {message, error.what()}));
  }
}

void TdgtGeoSet::SendEvent(TGeoSetEvent event) { NotifyOwner(gmEvent, this, event); }

TGeoSetMapCatalog* TdgtGeoSet::MapCatalog() const {
  for (const auto& manager : FManagers)
    if (auto* catalog = dynamic_cast<TGeoSetMapCatalog*>(manager.get())) return catalog;
  return nullptr;
}

bool TdgtGeoSet::ContainsMap(const TTVNodeItem& map) const {
  const TGeoSetMapCatalog* catalog = MapCatalog();
  return catalog && catalog->HoldsMap(map);
}

// --- Managers and map controls ------------------------------------------------------

TdgtGeoSetItem& TdgtGeoSet::Manager(int index) const {
  if (index < 0 || index >= ManagerCount())
    throw EDPSOutOfRange(Format("Manager index %d out of range (%d managers)", {index, ManagerCount()}));
  return *FManagers[static_cast<size_t>(index)];
}

TdgtGeoSetItem* TdgtGeoSet::ManagerByCode(int32_t code) const {
  const auto found = std::find(FManagerCodes.begin(), FManagerCodes.end(), code);
  return found == FManagerCodes.end() ? nullptr : FManagers[static_cast<size_t>(found - FManagerCodes.begin())].get();
}

void TdgtGeoSet::AttachMapControl(TGeoSetMapControl& control) {
  if (std::find(FMapControls.begin(), FMapControls.end(), &control) == FMapControls.end())
    FMapControls.push_back(&control);
  FCurrentMapControl = &control;
}

void TdgtGeoSet::DetachMapControl(TGeoSetMapControl& control) {
  std::erase(FMapControls, &control);
  if (FCurrentMapControl == &control) FCurrentMapControl = FMapControls.empty() ? nullptr : FMapControls.back();
}

TGeoSetMapControl& TdgtGeoSet::MapControl(int index) const {
  if (index < 0 || index >= MapControlCount())
    throw EDPSOutOfRange(Format("Map control index %d out of range (%d controls)", {index, MapControlCount()}));
  return *FMapControls[static_cast<size_t>(index)];
}

TGeoSetMapControl* TdgtGeoSet::CurrentMapControl() const { return FCurrentMapControl; }

void TdgtGeoSet::ApplyProjection() {
  const TCoordSys coordSys = FProjection->CoordSys();
  ForEachMapControl([&](TGeoSetMapControl& control) { control.ApplyCoordSys(*this, coordSys); });
}

bool TdgtGeoSet::ChangeCoordSys(const TCoordSys& coordSys) {
  if (coordSys == FProjection->CoordSys()) return false;
  FProjection->SetCoordSys(coordSys);
  Changed();
  return true;
}

// --- Files ---------------------------------------------------------------------------

bool TdgtGeoSet::PrepareGraphicFile(const fs::path& fileName) {
  if (!ConfirmGraphicFile(fileName)) return false;
  DiscardGraphicFile(fileName);
  return true;
}

bool TdgtGeoSet::ConfirmGraphicFile(const fs::path& fileName) {
  TGeoSetMapCatalog* catalog = MapCatalog();
  TTVNodeItem* map = catalog ? catalog->FindMapByFile(fileName) : nullptr;
  if (!map) return true;
  if (map->IsOpen()) {
    ShowError(fileName.string() + "\n" + "Cannot overwrite an open file");
    return false;
  }
  return AskConfirm("This graphic file already exists. Overwrite ?");
}

void TdgtGeoSet::DiscardGraphicFile(const fs::path& fileName) {
  if (TGeoSetMapCatalog* catalog = MapCatalog())
    if (TTVNodeItem* map = catalog->FindMapByFile(fileName)) catalog->RemoveMap(*map);
  // The extensions are matched in any case, as users and importers spell them.
  static constexpr std::array<const char*, 4> Extensions = {".VEC", ".VDE", ".VAF", ".VFV"};
  const fs::path folder = fileName.has_parent_path() ? fileName.parent_path() : fs::path(".");
  const std::string stem = fileName.stem().string();
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    const bool graphic = std::any_of(Extensions.begin(), Extensions.end(),
                                     [&](const char* ext) { return SameText(file.extension().string(), ext); });
    if (graphic && file.stem().string() == stem) {
      std::error_code removeError;
      fs::remove(file, removeError);
      // The writer that follows reports a file it cannot replace.
      if (removeError) WriteLog("Cannot delete " + file.string() + ": " + removeError.message());
    }
  }
}

void TdgtGeoSet::AddTempFile(const fs::path& fileName) {
  if (std::find(FTempFiles.begin(), FTempFiles.end(), fileName) == FTempFiles.end()) FTempFiles.push_back(fileName);
}
