#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/streaming.h"

namespace zv::test {

// Reading `text` must fail with an EReadError whose message holds every one of `parts`.
inline void expectReadError(const char* text, const std::vector<std::string>& parts) {
    SCOPED_TRACE(text);
    try {
        ReadComponentText(text);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        for (const std::string& part : parts)
            EXPECT_NE(e.Message().find(part), std::string::npos) << e.Message();
    }
}

}  // namespace zv::test
