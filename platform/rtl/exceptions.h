#pragma once

#include <exception>
#include <string>

namespace zv {

// Base of every failure the system raises; carries the user-facing (Portuguese) message.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message = {});
    ~Exception() override;

    const std::string& Message() const noexcept { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// The silent abort: ends the current operation without showing anything.
class EAbort : public Exception {
  public:
    explicit EAbort(std::string message = "Operation aborted");
    ~EAbort() override;
};

[[noreturn]] void Abort();

// A fault of the program itself, never of its data: a table that is not sound, a name registered
// twice, a call the code should not have made.
class ELogicError : public Exception {
  public:
    using Exception::Exception;
    ~ELogicError() override;
};

class EConvertError : public Exception {
  public:
    using Exception::Exception;
    ~EConvertError() override;
};

class EDatabaseError : public Exception {
  public:
    using Exception::Exception;
    ~EDatabaseError() override;
};

class EInOutError : public Exception {
  public:
    using Exception::Exception;
    ~EInOutError() override;
};

class EFOpenError : public EInOutError {
  public:
    using EInOutError::EInOutError;
    ~EFOpenError() override;
};

class EFCreateError : public EInOutError {
  public:
    using EInOutError::EInOutError;
    ~EFCreateError() override;
};

class EVariantError : public Exception {
  public:
    using Exception::Exception;
    ~EVariantError() override;
};

class EListError : public Exception {
  public:
    using Exception::Exception;
    ~EListError() override;
};

// Arithmetic that would leave the range of the value type (Currency, dates).
class EOverflow : public Exception {
  public:
    using Exception::Exception;
    ~EOverflow() override;
};

}  // namespace zv
