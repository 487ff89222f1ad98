#include "maps/GeoMapFiles.h"

#include "document/zirORIDataBase.h"

namespace {

template <class T>
void Register() {
  TzirORIDataBase::RegisterMap(T::ClassMapKind(), T::StaticClass());
}

}  // namespace

void RegisterMapKinds() {
  Register<TdgtKESTMap>();
  Register<TdgtHeightMap>();
  Register<TdgtClutterMap>();
  Register<TdgtBuildingMap>();
  Register<TdgtBuildvecMap>();
  Register<TdgtRasterMap>();
  Register<TdgtTexterMap>();
  Register<TdgtVectorMap>();
  TzirORIDataBase::RegisterGeoItem(TdgtMapManager::Code, TdgtMapManager::StaticClass());
}
