/*
 * Tests class descriptors declared with ZEV_CLASS and defined with ZEV_DEFINE_PLAIN_CLASS: class
 * names, parent links, ancestry checks, name matching that ignores case, and creating an object
 * for an owner. The test classes form a small hierarchy: an abstract shape, a square with an owner
 * constructor, and a plain class without one. Of the three, only the square's descriptor can
 * create objects.
 */
#include "core/ClassDescriptor.h"

#include <gtest/gtest.h>

#include "core/Exceptions.h"

namespace {

class TShape : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  virtual int Corners() const = 0;
};

class TSquare : public TShape {
  ZEV_CLASS(TClassDescriptor)
public:
  // CreateForOwner passes its argument to this constructor. The plain class, which is not abstract
  // but lacks such a constructor, is not creatable.
  explicit TSquare(TObject* owner) : Owner(owner) {}
  int Corners() const override { return 4; }
  TObject* Owner;
};

class TPlain : public TObject {
  ZEV_CLASS(TClassDescriptor)
};

// Each class names its parent here, and InheritsFrom and ClassParent follow that link.
ZEV_DEFINE_PLAIN_CLASS(TShape, TObject)
ZEV_DEFINE_PLAIN_CLASS(TSquare, TShape)
ZEV_DEFINE_PLAIN_CLASS(TPlain, TObject)

TEST(ClassDescriptor, NamesAndAncestry) {
  TSquare square(nullptr);
  EXPECT_EQ(square.ClassName(), "TSquare");
  EXPECT_EQ(&square.ClassType(), &TSquare::StaticClass());
  EXPECT_TRUE(square.InheritsFrom(TShape::StaticClass()));
  EXPECT_TRUE(square.InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(TShape::StaticClass().InheritsFrom(TSquare::StaticClass()));
  EXPECT_FALSE(square.InheritsFrom(TPlain::StaticClass()));
  EXPECT_EQ(TSquare::StaticClass().ClassParent(), &TShape::StaticClass());
}

TEST(ClassDescriptor, ClassNameComparisonIgnoresCaseOnly) {
  EXPECT_TRUE(TSquare::StaticClass().ClassNameIs("tsquare"));
  EXPECT_TRUE(TSquare::StaticClass().ClassNameIs("TSQUARE"));
  // Only case is ignored: a trailing space or a shorter name does not match.
  EXPECT_FALSE(TSquare::StaticClass().ClassNameIs("TSquare "));
  EXPECT_FALSE(TSquare::StaticClass().ClassNameIs("TSquar"));
}

TEST(ClassDescriptor, FactoryCreatesForOwnerThroughTheDescriptor) {
  TPlain owner;
  const TClassDescriptor& cls = TSquare::StaticClass();
  ASSERT_TRUE(cls.IsCreatable());
  std::unique_ptr<TObject> made = cls.CreateForOwner(&owner);
  auto* square = dynamic_cast<TSquare*>(made.get());
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->Owner, &owner);
  EXPECT_EQ(square->Corners(), 4);
}

TEST(ClassDescriptor, AbstractOrOwnerlessClassesRefuseToCreate) {
  EXPECT_FALSE(TShape::StaticClass().IsCreatable());
  // A descriptor that cannot create raises EDPSType rather than returning null.
  EXPECT_THROW(TShape::StaticClass().CreateForOwner(nullptr), EDPSType);
  EXPECT_FALSE(TPlain::StaticClass().IsCreatable());
  EXPECT_THROW(TPlain::StaticClass().CreateForOwner(nullptr), EDPSType);
}

}  // namespace
