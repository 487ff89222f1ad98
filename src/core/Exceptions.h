#pragma once
// The library's exception family. Every failure carries a fixed English message
// that reaches the user (or the host, through GetLastErrorText) word for word.
#include <exception>
#include <string>
#include <utility>

// Root of every exception the library raises.
class Exception : public std::exception {
public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const char* what() const noexcept override { return FMessage.c_str(); }
  const std::string& Message() const noexcept { return FMessage; }

private:
  std::string FMessage;
};

#define ZEV_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {              \
  public:                                 \
    using Base::Base;                     \
  }

// General-purpose errors of the runtime.
ZEV_DECLARE_EXCEPTION(ERangeError, Exception);
ZEV_DECLARE_EXCEPTION(EConvertError, Exception);
ZEV_DECLARE_EXCEPTION(EInOutError, Exception);
ZEV_DECLARE_EXCEPTION(EListError, Exception);
ZEV_DECLARE_EXCEPTION(EInvalidArgument, Exception);

// Messages meant for the user: callers show their text, other exceptions are
// internal failures.
ZEV_DECLARE_EXCEPTION(EDPSException, Exception);
ZEV_DECLARE_EXCEPTION(EDPSNullValue, EDPSException);
ZEV_DECLARE_EXCEPTION(EDPSNullIdentifier, EDPSNullValue);
ZEV_DECLARE_EXCEPTION(EDPSInvalid, EDPSException);
ZEV_DECLARE_EXCEPTION(EDPSInvalidNumber, EDPSInvalid);
ZEV_DECLARE_EXCEPTION(EDPSInvalidOrdinalNumber, EDPSInvalidNumber);
ZEV_DECLARE_EXCEPTION(EDPSInvalidInteger, EDPSInvalidOrdinalNumber);
ZEV_DECLARE_EXCEPTION(EDPSInvalidFloat, EDPSInvalidNumber);
ZEV_DECLARE_EXCEPTION(EDPSInvalidGeoSet, EDPSInvalid);
ZEV_DECLARE_EXCEPTION(EDPSInvalidVersion, EDPSInvalidGeoSet);
ZEV_DECLARE_EXCEPTION(EDPSFile, EDPSException);
ZEV_DECLARE_EXCEPTION(EDPSFileNotExists, EDPSFile);
ZEV_DECLARE_EXCEPTION(EDPSArray, EDPSException);
ZEV_DECLARE_EXCEPTION(EDPSOutOfRange, EDPSException);
ZEV_DECLARE_EXCEPTION(EDPSCollision, EDPSException);
ZEV_DECLARE_EXCEPTION(EDPSIdentifierCollision, EDPSCollision);
ZEV_DECLARE_EXCEPTION(EDPSType, EDPSException);
ZEV_DECLARE_EXCEPTION(EDPSClassTypeMismatch, EDPSType);
