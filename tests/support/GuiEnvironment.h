#pragma once
// A headless QGuiApplication for the tests of one executable, made before the
// first test and freed after the last. Fonts and text need it. Register it
// once per executable:
//   const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

class TGuiEnvironment : public ::testing::Environment {
public:
  void SetUp() override;
  void TearDown() override;

private:
  int FArgc = 1;
  char FName[8] = "test";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QGuiApplication> FApp;
};
