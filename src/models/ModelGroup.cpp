/*
 * Builds one model group by binding a reader for a model-list code and wrapping each object that
 * reader hands out in a TdgtModel. The group owns those models in FModels. Every addition passes
 * CheckCollision and is merged into an existing model when it wraps the same object. Validate then
 * sorts the list by identity. Deletion can tell the map controls and the reader, and persistence
 * stores only the code, folder and coordinate parameters, so the models are wrapped from the
 * reader again after reading.
 */
#include "models/ModelGroup.h"

#include <algorithm>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "document/GeoSetMessages.h"
#include "document/ItemMenu.h"
#include "document/zirORIDataBase.h"
#include "models/ModelManager.h"
#include "projection/CoordSysLibrary.h"

ZEV_DEFINE_TREE_ITEM(TdgtModels, TTVNItem)

TdgtModels::TdgtModels(TObject* owner) : TTVNItem(owner) { FillDefaultCoordParam(FCoordParams); }

TdgtModels::~TdgtModels() { BeforeDestruction(); }

// The handle made from `code` raises when no reader is registered, so no group comes back for it.
// LoadModels must run after FReader is set, since it reads through it.
std::unique_ptr<TdgtModels> TdgtModels::CreateGroup(TObject* manager, int32_t code) {
  auto group = NewItem<TdgtModels>(manager);
  group->FReader = TModelListHandle(code);
  group->FCode = code;
  group->LoadModels();
  return group;
}

int32_t TdgtModels::Value1() const { return TzirORIDataBase::ModelIOValue1(FCode); }
int32_t TdgtModels::Value2() const { return TzirORIDataBase::ModelIOValue2(FCode); }

// Null when the owner is not a model manager, which also hides the Delete command in BindMenu.
TdgtModelManager* TdgtModels::Manager() const { return dynamic_cast<TdgtModelManager*>(GetOwner()); }

std::string TdgtModels::GetCaption() const { return TzirORIDataBase::ModelsIOName(FCode); }

void TdgtModels::SetCoordParams(const TCoordParams& params) {
  if (params == FCoordParams) return;
  FCoordParams = params;
  Changed();
}

// Raises for any index outside 0..Count()-1; with 3 models, index 3 raises "List index out of
// bounds (3)".
TdgtModel& TdgtModels::Model(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FModels[static_cast<size_t>(index)];
}

int TdgtModels::IndexOf(const TdgtModel* model) const {
  for (int i = 0; i < Count(); ++i)
    if (FModels[static_cast<size_t>(i)].get() == model) return i;
  return -1;
}

// Deleted models are passed over unless asked for, and the first match in the current order wins.
int TdgtModels::IndexOfID(int32_t id, bool includeDeleted) const {
  for (int i = 0; i < Count(); ++i) {
    const TdgtModel& model = *FModels[static_cast<size_t>(i)];
    if ((includeDeleted || !model.IsDeleted()) && model.GetID() == id) return i;
  }
  return -1;
}

// --- Adding ---------------------------------------------------------------------

void TdgtModels::CheckCollision(const TdgtModel& model) const {
  // A model around the same object is exempt so that re-adding it merges instead of raising; a
  // live model of id 7 around object A makes a new id-7 model around object B raise.
  const int32_t id = model.GetID();
  for (const auto& held : FModels)
    if (!held->IsDeleted() && held->Object() != model.Object() && held->GetID() == id)
      throw EDPSIdentifierCollision(
          Format("The %s Identifier '%s' is already exists.", {"Model ID", Format("%d", {id})}));
}

// A null model answers -1 without changing the group; a model owned by another item raises.
int TdgtModels::AddModel(std::unique_ptr<TdgtModel> model) {
  if (!model) return -1;
  if (model->GetOwner() != this) throw EInvalidArgument("A model joins the group that made it");
  CheckCollision(*model);
  const auto same =
      std::find_if(FModels.begin(), FModels.end(), [&](const auto& held) { return held->Object() == model->Object(); });
  int index;
  // When the object is already wrapped, its data goes into the held model and the passed model is
  // freed as `model` leaves scope; the held model's index is answered.
  if (same != FModels.end()) {
    (*same)->AssignWith(model.get(), 0);
    index = static_cast<int>(same - FModels.begin());
  } else {
    FModels.push_back(std::move(model));
    index = Count() - 1;
  }
  // Both branches mark the group changed.
  Changed();
  return index;
}

int TdgtModels::AddModelCopy(const TdgtModel& source) {
  // The copy starts with no object of its own before the source's data is assigned into it.
  std::unique_ptr<TdgtModel> copy = TdgtModel::CreateModel(this, nullptr);
  copy->AssignWith(&source, 0);
  return AddModel(std::move(copy));
}

// Reader indices run over the half-open range [first, last), and indices with no object are
// skipped, so group and reader indices need not line up.
void TdgtModels::WrapReaderModels(int32_t first, int32_t last) {
  for (int32_t i = first; i < last; ++i) {
    TModelObjIO* object = nullptr;
    FReader->GetModel(i, &object);
    if (object) AddModel(TdgtModel::CreateModel(this, object));
  }
}

// Without a reader nothing happens, not even a node refresh.
void TdgtModels::AddModelsFrom(std::span<void* const> items) {
  if (!FReader) return;
  for (void* item : items) {
    TModelObjIO* object = nullptr;
    FReader->GetModelFor(item, &object);
    if (object) AddModel(TdgtModel::CreateModel(this, object));
  }
  RefreshNode();
}

// RemoveModels with no list drops every model without telling the reader, so the reader's objects
// survive to be wrapped again. Validate sorts them by identity.
void TdgtModels::LoadModels() {
  RemoveModels();
  if (FReader) WrapReaderModels(0, FReader->GetCount());
  Validate();
  RefreshNode();
}

// The group's count can differ from the reader's (models removed from the
// group, or objects without a model): the new objects are those past the
// reader's own count before the import.
void TdgtModels::DoImport() {
  if (!FReader) return;
  // The reader's count before importing marks where new objects start: a reader of 10 that imports
  // 3 gets indices 10 to 12 wrapped.
  const int32_t before = FReader->GetCount();
  if (FReader->Import() && FReader->HasModels()) WrapReaderModels(before, FReader->GetCount());
  Validate();
  RefreshNode();
}

// --- Removing -------------------------------------------------------------------

int32_t TdgtModels::ReaderIndexOf(int32_t id) const {
  // Linear scan over the reader's own indices; the first object of that identity wins.
  const int32_t count = FReader->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    TModelObjIO* object = nullptr;
    FReader->GetModel(i, &object);
    if (object && object->GetID() == id) return i;
  }
  return -1;
}

void TdgtModels::DeleteModel(int index, bool notifyReader, bool removeFromGeoSet) {
  if (index < 0 || index >= Count()) return;
  const auto at = FModels.begin() + index;
  // The reader's order is its own: its object is found by identity before
  // the model goes.
  const int32_t readerIndex = notifyReader && FReader ? ReaderIndexOf((*at)->GetID()) : -1;
  // Map controls are told while the model still exists, so they receive a live pointer.
  if (removeFromGeoSet && !IsUpdating())
    if (TTVRootItem* root = GetRoot()) root->NotifyMapControls(gmItemRemoved, at->get(), 0);
  // The model is taken out of the vector before it is destroyed, so its destructor runs while
  // FModels no longer holds it.
  std::unique_ptr<TdgtModel> removed = std::move(*at);
  FModels.erase(at);
  removed.reset();
  if (readerIndex >= 0) FReader->DeleteModel(readerIndex);
  Changed();
}

void TdgtModels::RemoveModels(std::span<TdgtModel* const> models) {
  // Walking from the end keeps unvisited indices valid as entries are erased. An empty list
  // matches every model, and the reader is never told.
  for (int i = Count() - 1; i >= 0; --i)
    if (models.empty() || std::find(models.begin(), models.end(), &Model(i)) != models.end())
      DeleteModel(i, false, true);
}

void TdgtModels::RemoveModelsByID(std::span<const int32_t> ids) {
  // Unlike RemoveModels, an empty list of identities removes nothing.
  for (int i = Count() - 1; i >= 0; --i)
    if (std::find(ids.begin(), ids.end(), Model(i).GetID()) != ids.end()) DeleteModel(i, false, true);
}

// --- Commands -------------------------------------------------------------------

void TdgtModels::EditParams(int32_t kind) {
  // Kind 1 hands editing to the reader, and kind 2 raises. Any other kind does nothing.
  if (kind == 1) {
    FReader.EditSettings();
    return;
  }
  if (kind == 2)
    throw EDPSException(
        "Editing the coordinate parameters of a model list is not available in this version of the library");
}

void TdgtModels::BindMenu(TItemMenu& menu) {
  TTVNItem::BindMenu(menu);
  menu.Show({ctParams, ctImport});
  if (Manager() && Manager()->Editable() && Count() > 0) menu.Show({ctDelete});
}

// --- Tree item ------------------------------------------------------------------

void TdgtModels::DoValidate() {
  // A stable sort keeps models of equal identity in their earlier order, so IndexOfID still finds
  // the one added first.
  std::stable_sort(FModels.begin(), FModels.end(),
                   [](const auto& a, const auto& b) { return a->GetID() < b->GetID(); });
}

// Models commit before the group's own state.
void TdgtModels::Commit() {
  for (const auto& model : FModels) model->Commit();
  TTVNItem::Commit();
}

bool TdgtModels::RefreshChildren() {
  if (!TTVNItem::RefreshChildren()) return false;
  for (const auto& model : FModels)
    if (!model->IsDeleted()) model->AddToTree(nullptr, Node());
  return true;
}

// --- Persistence ----------------------------------------------------------------

bool TdgtModels::ChangeCode(int32_t code) {
  // The same code with a live reader is kept as is, without reloading. An unregistered code
  // answers false and leaves the reader and models untouched.
  if (code == FCode && FReader) return true;
  if (!TModelListHandle::IsRegistered(code)) return false;
  // The new reader is made before the old one goes, so a failure keeps it.
  TModelListHandle reader(code);
  RemoveModels();
  FReader = std::move(reader);
  FCode = code;
  return true;
}

void TdgtModels::ReadData(TStream& stream) {
  TByteReader reader(stream);
  // The fields are read in the order WriteData writes them, and all are read before any is
  // applied.
  const int32_t code = reader.ReadInt32("model list code");
  std::string folder = reader.ReadLongString("model folder");
  TCoordParams params;
  params.Read(reader);
  // A failed code change still applies the stored folder and parameters, and LoadModels then
  // reloads from the reader the group kept.
  if (!ChangeCode(code))
    WriteLog(Format("Stored model list %d has no registered reader; the group keeps list %d", {code, FCode}));
  FFolder = std::move(folder);
  FCoordParams = params;
  LoadModels();
}

void TdgtModels::WriteData(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteInt32(FCode);
  writer.WriteLongString(FFolder);
  FCoordParams.Write(writer);
}
