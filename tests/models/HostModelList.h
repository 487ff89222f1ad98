#pragma once
// A model-list reader and its models as a C++ host writes them: against the
// public header alone. What the library asked of them is logged for the
// tests to check.
#include <zevAveveve.h>

#include <map>
#include <string>
#include <vector>

struct THostModelSeed {
  int32_t ID;
  double X, Y;
};

// One call of a model: its name ("SetFocus", "BeginEdit", ...), the model's
// identity and the numbers it was given.
struct THostModelCall {
  std::string Name;
  int32_t ID;
  std::vector<int32_t> Args;
  bool operator==(const THostModelCall&) const = default;
};

struct THostModelLog {
  int Created = 0;
  int Freed = 0;
  int SettingsReleased = 0;
  int SettingsEdited = 0;
  // Indexes the readers were told to delete, and the identities they dropped.
  std::vector<int32_t> ReaderDeletes;
  std::vector<int32_t> DeletedIDs;
  std::vector<THostModelCall> Calls;
  // The parameters of the last Draw.
  TNetworkDrawParams LastParams{};
};

THostModelLog& HostModelLog();

// The models a reader made for `code` starts with, in reader order, and the
// ones its next Import adds. Every model is of edit kind 1, with part 0 hit.
std::map<int32_t, std::vector<THostModelSeed>>& HostModelSeeds();
std::vector<THostModelSeed>& HostImportSeeds();
// What the readers' next settings hold.
TNetworkDisplaySettings& HostSettings();
// Edit kind and hit part of the models made from now on.
void SetHostEditKind(int32_t kind, int32_t part);

// How the next CreateIO fails: not at all, by answering 0 after making a
// reader, by making none, or by a reader whose GetSettings raises.
enum class THostFailure { None, FailAfterMaking, NoReader, SettingsRaise };
THostFailure& HostFailure();

int32_t HostCreateModelList(int32_t code, void** reader);
int32_t HostFreeModelList(int32_t code, void** reader);

// The reader's own view of its models, in its order.
std::vector<int32_t> HostReaderIDs(TModelListObjIO* reader);
