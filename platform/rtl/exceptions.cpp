/*
 * Gives the exception classes their out-of-line constructors and destructors; since each
 * destructor is its class's first non-inline virtual, common ABIs emit the vtable and type
 * information in this object file alone.
 */
#include "platform/rtl/exceptions.h"

namespace zv {

Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::~Exception() = default;

EAbort::EAbort(std::string message) : Exception(std::move(message)) {}
EAbort::~EAbort() = default;

void Abort() {
    throw EAbort();
}

ELogicError::~ELogicError() = default;
EConvertError::~EConvertError() = default;
EDatabaseError::~EDatabaseError() = default;
EInOutError::~EInOutError() = default;
EFOpenError::~EFOpenError() = default;
EFCreateError::~EFCreateError() = default;
EVariantError::~EVariantError() = default;
EListError::~EListError() = default;
EOverflow::~EOverflow() = default;

}  // namespace zv
