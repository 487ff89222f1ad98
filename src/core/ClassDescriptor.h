#pragma once
// Class-level facts of the library's classes: the name a class is known by in
// files and messages, its ancestry, and a factory that creates an instance for
// an owner. Registries keep descriptors where other code would keep a class,
// so a kind can be created from its code without naming the concrete class.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

class TObject;

class TClassDescriptor {
public:
  TClassDescriptor(std::string_view name, const TClassDescriptor* parent);
  TClassDescriptor(const TClassDescriptor&) = delete;
  TClassDescriptor& operator=(const TClassDescriptor&) = delete;
  virtual ~TClassDescriptor() = default;

  const std::string& ClassName() const { return FName; }
  const TClassDescriptor* ClassParent() const { return FParent; }
  bool InheritsFrom(const TClassDescriptor& ancestor) const;
  // Class names compare without regard to case, as they do in stored blocks.
  bool ClassNameIs(std::string_view name) const;

  // Whether CreateForOwner makes instances: concrete classes constructed from an owner.
  virtual bool IsCreatable() const { return false; }
  // A new instance owned by the caller; raises for an abstract class.
  virtual std::unique_ptr<TObject> CreateForOwner(TObject* owner) const;

private:
  std::string FName;
  const TClassDescriptor* FParent;
};

// Root of the classes that answer class-level questions.
class TObject {
public:
  virtual ~TObject() = default;
  static const TClassDescriptor& StaticClass();
  virtual const TClassDescriptor& ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType().ClassName(); }
  bool InheritsFrom(const TClassDescriptor& ancestor) const { return ClassType().InheritsFrom(ancestor); }
};

// The descriptor of a class T whose parent descriptor is of type Base (the
// plain TClassDescriptor or a family descriptor with more class-level
// questions). Classes constructible from an owner pointer get a factory.
template <class T, class Base = TClassDescriptor>
class TClassOf : public Base {
public:
  TClassOf(std::string_view name, const TClassDescriptor* parent) : Base(name, parent) {}
  bool IsCreatable() const override { return Creatable; }
  std::unique_ptr<TObject> CreateForOwner(TObject* owner) const override {
    if constexpr (Creatable)
      return std::make_unique<T>(owner);
    else
      return Base::CreateForOwner(owner);
  }

private:
  static constexpr bool Creatable = !std::is_abstract_v<T> && std::is_constructible_v<T, TObject*>;
};

// Inside a class body: the class-level entry points. Family is the type of the
// class's descriptor (TClassDescriptor, or a family such as the layer classes
// that answers more class-level questions).
#define ZEV_CLASS(Family)             \
public:                               \
  static const Family& StaticClass(); \
  const TClassDescriptor& ClassType() const override { return StaticClass(); }

// In the class's source file: its descriptor, created on first use.
#define ZEV_DEFINE_CLASS(Name, Parent, Family, ... /* descriptor type */) \
  const Family& Name::StaticClass() {                                     \
    static const __VA_ARGS__ descriptor(#Name, &Parent::StaticClass());   \
    return descriptor;                                                    \
  }
#define ZEV_DEFINE_PLAIN_CLASS(Name, Parent) ZEV_DEFINE_CLASS(Name, Parent, TClassDescriptor, TClassOf<Name>)
