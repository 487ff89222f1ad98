#pragma once
// Descriptor families of the kinds the registry keeps. Each family adds the
// class-level questions the registry reads when a class is registered; a
// class answers them with static functions of the same name prefixed by
// "Class" (an ancestor's answer holds until a class gives its own).
#include <cstdint>
#include <string>

#include "core/ClassDescriptor.h"

class TLayerClass : public TClassDescriptor {
public:
  using TClassDescriptor::TClassDescriptor;
  virtual int32_t LayerType() const;
  virtual int32_t LayerDrawOrder() const;
  virtual std::string LayerTypeName() const { return "Base Layer"; }
};

class TMapClass : public TClassDescriptor {
public:
  using TClassDescriptor::TClassDescriptor;
  virtual int32_t MapKind() const;
  virtual std::string MapKindName() const { return "Base Map"; }
};

class TOptionClass : public TClassDescriptor {
public:
  using TClassDescriptor::TClassDescriptor;
  virtual int32_t OptionCode() const;
};

template <class T>
class TLayerClassOf final : public TClassOf<T, TLayerClass> {
public:
  using TClassOf<T, TLayerClass>::TClassOf;
  int32_t LayerType() const override { return T::ClassLayerType(); }
  int32_t LayerDrawOrder() const override { return T::ClassLayerDrawOrder(); }
  std::string LayerTypeName() const override { return T::ClassLayerTypeName(); }
};

template <class T>
class TMapClassOf final : public TClassOf<T, TMapClass> {
public:
  using TClassOf<T, TMapClass>::TClassOf;
  int32_t MapKind() const override { return T::ClassMapKind(); }
  std::string MapKindName() const override { return T::ClassMapKindName(); }
};

template <class T>
class TOptionClassOf final : public TClassOf<T, TOptionClass> {
public:
  using TClassOf<T, TOptionClass>::TClassOf;
  int32_t OptionCode() const override { return T::ClassOptionCode(); }
};
