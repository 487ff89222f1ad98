#pragma once
// The reference host's network: sites with their cells, read from the
// host's site file ("id name easting northing az1,az2,..." per line, '#'
// starts a comment line), handed to the library as a model list.
#include <zevAveveve.h>

#include <memory>
#include <string>
#include <vector>

class TSite final : public TModelObjIO {
public:
  TSite(int32_t id, std::string name, TPoint2D position, std::vector<int> azimuths);

  int32_t GetID() override { return FId; }
  const char* GetName() override { return FName.c_str(); }
  void Edit1() override {}
  void Edit2() override {}
  void GetPosition(TPoint2D* point) override { *point = FPosition; }
  void SetPosition(const TPoint2D* point) override { FPosition = *point; }
  void GetLabelPosition(TPoint2D* point) override { *point = FLabel; }
  void SetLabelPosition(const TPoint2D* point) override { FLabel = *point; }
  void SetFocus(bool focused) override { FFocused = focused; }
  // A disc for the site, one mark per cell in the settings' cell mode, and
  // the name and identity as the settings ask.
  void Draw(TZevViewport viewport, const TNetworkDrawParams* params, int32_t mode) override;
  void BeginEdit(TZevViewport) override {}
  void BeginEditOnDoubleClick(TZevViewport) override {}
  // Dragging moves the site and its label together.
  void DragTo(TZevViewport viewport, int32_t x, int32_t y) override;
  int32_t GetEditKind() override { return 1; }
  void BeginEditPart(TZevViewport, int32_t) override {}
  void BeginEditPartOnDoubleClick(TZevViewport, int32_t) override {}
  void DragPartTo(TZevViewport, int32_t, int32_t, int32_t) override {}
  // The site itself is its only part.
  int32_t HitPart(TZevViewport, const TPoint2D*) override { return 0; }
  void DrawNodeImage(TZevViewport viewport, int32_t left, int32_t top, int32_t size) override;

private:
  void DrawCell(TZevView& view, TOverlayPoint at, int azimuth, const TNetworkDrawParams& params) const;

  int32_t FId;
  std::string FName;
  TPoint2D FPosition;
  TPoint2D FLabel;
  std::vector<int> FAzimuths;
  bool FFocused = false;
};

class TSiteList final : public TModelListObjIO {
public:
  // The file that new lists read; the host sets it before it creates an
  // overlay. Without one a list starts empty.
  static void SetSiteFile(std::string fileName);
  static int32_t CreateIO(int32_t code, void** reader);
  static int32_t FreeIO(int32_t code, void** reader);

  TSiteList();

  bool HasModels() override { return !FSites.empty(); }
  void GetSettings(TNetworkDisplaySettings** settings) override { *settings = &FSettings; }
  void ReleaseSettings(TNetworkDisplaySettings** settings) override { *settings = nullptr; }
  void EditSettings(TNetworkDisplaySettings**) override {}
  // Sites come from the site file only.
  bool Import() override { return false; }
  int32_t GetCount() override { return static_cast<int32_t>(FSites.size()); }
  void GetModel(int32_t index, TModelObjIO** model) override;
  void GetModelFor(void*, TModelObjIO** model) override { *model = nullptr; }
  void DeleteModel(int32_t index) override;
  void DeleteAll() override { FSites.clear(); }

private:
  void Load(const std::string& fileName);

  TNetworkDisplaySettings FSettings;
  std::vector<std::unique_ptr<TSite>> FSites;
};
