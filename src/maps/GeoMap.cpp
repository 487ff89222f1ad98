#include "maps/GeoMap.h"

#include "core/AppLog.h"
#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "document/GeoSetMessages.h"
#include "document/ItemMenu.h"
#include "document/SaveTransaction.h"
#include "document/zirORIDataBase.h"
#include "maps/IndexFile.h"
#include "maps/MapFolder.h"
#include "maps/MapGroup.h"
#include "projection/CoordSysLibrary.h"

namespace fs = std::filesystem;

ZEV_DEFINE_CLASS(TdgtMap, TTVNItem, TMapItemClass, TMapItemClass)

std::unique_ptr<TdgtMap> TMapItemClass::CreateMap(TObject*, TStream*) const {
  throw EDPSType("Cannot create an instance of the abstract class " + ClassName());
}

std::unique_ptr<TdgtMap> CreateMap(TObject* group, TStream* stream, int32_t kind) {
  const auto* mapClass = dynamic_cast<const TMapItemClass*>(TzirORIDataBase::MapClassByKind(kind));
  if (!mapClass) throw EDPSType(Format("Cannot Support Map Kind %d", {kind}));
  return mapClass->CreateMap(group, stream);
}

// --- Files ------------------------------------------------------------------

namespace {

bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

bool Exists(const fs::path& file) {
  std::error_code ec;
  return !file.empty() && fs::exists(file, ec);
}

}  // namespace

bool ReplaceFileWithCopy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
  try {
    TFileStream source(from, TFileMode::OpenRead);
    ReplaceFile(to, [&](TStream& target) { target.CopyFrom(source); });
  } catch (const Exception& e) {
    // Callers report the failure in their own words; the cause goes to the log.
    WriteLog(Format("Cannot copy %s to %s: %s", {from.string(), to.string(), e.Message()}));
    return false;
  }
  MakeWritable(to);
  return true;
}

void MakeWritable(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec)) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
}

std::string CheckedMapFileName(std::string_view stored) {
  const size_t slash = stored.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? stored : stored.substr(slash + 1));
  if (name == "." || name == "..") throw EReadError("The map file name \"" + std::string(stored) + "\" is not valid");
  return name;
}

// --- TdgtMap ----------------------------------------------------------------

TdgtMap::TdgtMap(TObject* owner) : TTVNItem(owner) {
  FillDefaultCoordParam(FCoordBlock.Params);
  FCoordBlock.CoordType = FCoordBlock.Params.CoordType;
}

TdgtMap::~TdgtMap() { BeforeDestruction(); }

TdgtMaps* TdgtMap::Group() const { return dynamic_cast<TdgtMaps*>(GetOwner()); }

std::string TdgtMap::GroupCaption() const {
  if (const TdgtMaps* group = Group()) return group->GetCaption();
  return TzirORIDataBase::MapKindName(FMapKind);
}

fs::path TdgtMap::SourceFile() const { return HasPendingSource() ? FSourcePath : fs::path(FFileName); }

fs::path TdgtMap::FullFileName() const {
  if (const TdgtMaps* group = Group()) return group->Folder() / FFileName;
  return SourceFile();
}

fs::path TdgtMap::FileToOpen() const { return HasPendingSource() ? FSourcePath : FullFileName(); }

fs::path TdgtMap::StoredCompanionPath(const std::string& stored) const {
  if (stored.empty()) return {};
  if (HasPendingSource()) return PathOfText(stored);
  return FullFileName().parent_path() / CheckedMapFileName(stored);
}

// --- Setters ------------------------------------------------------------------

void TdgtMap::SetCaption(std::string_view caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  Changed();
}

void TdgtMap::SetDescription(std::string_view description) {
  if (description == FDescription) return;
  FDescription = description;
  Changed();
}

void TdgtMap::SetCoordParams(const TCoordParams& params) {
  if (params == FCoordBlock.Params) return;
  FCoordBlock.Params = params;
  FCoordBlock.CoordType = params.CoordType;
  Changed();
}

void TdgtMap::SetCoordType(uint8_t coordType) {
  if (coordType == FCoordBlock.CoordType) return;
  FCoordBlock.CoordType = coordType;
  Changed();
}

void TdgtMap::SetExtent(const TRect2D& extent) {
  const TRect2D& old = FCoordBlock.Extent;
  if (extent.Left == old.Left && extent.Top == old.Top && extent.Right == old.Right && extent.Bottom == old.Bottom)
    return;
  FCoordBlock.Extent = extent;
  Changed();
}

void TdgtMap::SetProperty(int32_t value) {
  if (value == FCoordBlock.Property) return;
  FCoordBlock.Property = value;
  Changed();
}

void TdgtMap::SetSourcePath(const fs::path& path) {
  const std::string fileName = path.filename().string();
  // Two maps of a group would share one file in its folder.
  if (const TdgtMaps* group = Group()) {
    const int other = group->FindFileName(fileName);
    if (other >= 0 && &group->Map(other) != this)
      throw EDPSIdentifierCollision(Format("The %s Identifier '%s' is already exists.", {"File Name", fileName}));
  }
  FSourcePath = path;
  FFileName = fileName;
  Changed();
}

void TdgtMap::SetSourceFromMap(const TdgtMap& source) { SetSourcePath(source.FileToOpen()); }

// --- Copies -------------------------------------------------------------------

void TdgtMap::CopyFields(const TdgtMap& source) {
  FMapKind = source.FMapKind;
  FFileName = source.FFileName;
  FSourcePath = source.FSourcePath;
  FCaption = source.FCaption;
  FDescription = source.FDescription;
  FCoordBlock = source.FCoordBlock;
}

void TdgtMap::AssignMap(const TdgtMap* source) {
  if (!source) throw EDPSNullValue("Source Map Error !");
  AssignWith(source, 0);
}

void TdgtMap::AssignTo(TTVNodeItem& dest) const {
  TTVNItem::AssignTo(dest);
  auto& map = dynamic_cast<TdgtMap&>(dest);
  map.CopyFields(*this);
  map.FContents = FContents;
}

void TdgtMap::AssignFromSame(const TTVNodeItem& source, int32_t /*mode*/) {
  CopyFields(dynamic_cast<const TdgtMap&>(source));
  Changed();
}

void TdgtMap::AllocState() {
  TTVNItem::AllocState();
  FContents = std::make_shared<TMapContentsCell>();
}

void TdgtMap::DetachState() {
  TTVNItem::DetachState();
  FContents.reset();
}

// --- Persistence --------------------------------------------------------------

void TdgtMap::ReadData(TStream& stream) {
  TByteReader reader(stream);
  FFileName = CheckedMapFileName(reader.ReadLongString("map file name"));
  FSourcePath.clear();
  FCaption = reader.ReadLongString("map caption");
  FDescription = reader.ReadLongString("map description");
  FCoordBlock.Read(reader);
}

void TdgtMap::WriteData(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteLongString(FFileName);
  writer.WriteLongString(FCaption);
  writer.WriteLongString(FDescription);
  FCoordBlock.Write(writer);
}

std::string TdgtMap::IndexLine() const {
  TIndexLine line;
  line.FileName = FFileName;
  line.Left = Extent().Left;
  line.Right = Extent().Right;
  line.Bottom = Extent().Bottom;
  line.Top = Extent().Top;
  line.Description = FDescription;
  return FormatIndexLine(line, false);
}

// --- Contents -------------------------------------------------------------------

void TdgtMap::DoOpen() {
  DoClose();
  const fs::path file = FileToOpen();
  const bool isNew = IsNew() || HasPendingSource();
  if (!isNew && !Exists(file))
    throw EDPSFileNotExists(Format("The %s file \n\r'%s' is not exists.", {GroupCaption(), file.string()}));
  if (!FContents) return;
  if (FHandedContents)
    FContents->Contents = std::move(FHandedContents);
  else
    LoadContents(*FContents);
}

void TdgtMap::DoClose() {
  if (FContents) FContents->Contents.reset();
}

void TdgtMap::CopyFileTo(const fs::path& dest) const {
  const fs::path from = FileToOpen();
  if (!SamePath(from, dest) && !ReplaceFileWithCopy(from, dest))
    throw EDPSFile(Format("Copy %s file %s fail.", {GroupCaption(), FFileName}));
  for (const TFileCopy& companion : CompanionFiles(dest)) {
    if (!Exists(companion.From) || SamePath(companion.From, companion.To)) continue;
    if (!ReplaceFileWithCopy(companion.From, companion.To))
      throw EDPSFile(Format("Copy %s file %s fail.", {GroupCaption(), companion.From.filename().string()}));
  }
}

void TdgtMap::SaveContentsTo(const fs::path& dest) const { CopyFileTo(dest); }

std::vector<TFileCopy> TdgtMap::CompanionFiles(const fs::path& /*mainFile*/) const { return {}; }

// --- Commit ---------------------------------------------------------------------

void TdgtMap::Commit() {
  if (IsDeleted()) {
    SetOpenCount(0);
    // A pending map never had a file of its own in the group folder, and its
    // source belongs to the user.
    if (HasPendingSource() || FFileName.empty()) return;
    std::vector<fs::path> files{FullFileName()};
    for (const TFileCopy& companion : CompanionFiles(FullFileName())) files.push_back(companion.From);
    for (const fs::path& file : files) MakeWritable(file);
    if (TdgtMaps* group = Group()) group->DropFiles(files);
    WriteLog("Delete " + GroupCaption() + " " + FFileName);
    return;
  }
  if (HasPendingSource()) CommitPendingSource();
  TTVNItem::Commit();
}

// Within a save, the files go to the save's staging place, and the map keeps
// its contents open until the save commits; a save that fails makes the map
// pending again.
void TdgtMap::CommitPendingSource() {
  TTVRootItem* root = GetRoot();
  TSaveTransaction* save = root ? root->SaveUnderWay() : nullptr;
  const fs::path target = WritePathFor(root, FullFileName());
  if (IsOpen())
    SaveContentsTo(target);
  else
    CopyFileTo(target);
  std::shared_ptr<TdgtMap> pending;
  if (save && Group()) pending = Group()->NewMapLike(*this);
  FSourcePath.clear();
  CompanionsCommitted();
  if (!save) {
    CloseAll();
    WriteLog("Add " + GroupCaption() + " " + FFileName);
    return;
  }
  if (pending) save->OnAbort([this, pending] { CopyFields(*pending); });
  save->OnCommit([this] {
    CloseAll();
    WriteLog("Add " + GroupCaption() + " " + FFileName);
  });
}

// --- Tree and menu ----------------------------------------------------------------

std::string TdgtMap::GetCaption() const { return FileNameWithoutExt(FFileName); }

TTVRootItem* TdgtMap::GetRoot() {
  auto* owner = dynamic_cast<TTVNodeItem*>(GetOwner());
  return owner ? owner->GetRoot() : nullptr;
}

void TdgtMap::BindMenu(TItemMenu& menu) {
  TTVNItem::BindMenu(menu);
  menu.Show({ctBrowse, ctEdit, ctDelete, ctShow});
}

void TdgtMap::DoDelete() {
  if (TTVRootItem* root = GetRoot()) root->NotifyMapControls(gmItemRemoved, this, 0);
  Delete();
}
