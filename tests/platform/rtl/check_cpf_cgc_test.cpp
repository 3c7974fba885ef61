#include "platform/rtl/check_cpf_cgc.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct Case {
    const char* number;
    bool valid;
};

// Check digits worked out by hand with the modulus-11 weights of each number.
TEST(CheckCpfCgc, CpfCheckDigits) {
    const Case cases[] = {
        {"52998224725", true},
        {"529.982.247-25", true},
        {"  111.444.777-35 ", true},
        {"00000003107", true},      // first remainder 0 gives check digit 0
        {"529.982.247-24", false},  // second digit wrong
        {"529.982.247-15", false},  // first digit wrong
        {"00000003117", false},
        {"5299822472", false},    // ten digits: a lost leading zero is not put back
        {"529982247250", false},  // twelve digits
        {"529.982.247-2X", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPFValido(c.number), c.valid) << c.number;
    }
}

TEST(CheckCpfCgc, CnpjCheckDigits) {
    const Case cases[] = {
        {"11222333000181", true},      {"11.222.333/0001-81", true},
        {"11.222.333/0001-82", false}, {"11.222.333/0001-71", false},
        {"1122233300018", false},      {"52998224725", false},  // a CPF is no CNPJ
        {"11,222,333/0001-81", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CNPJValido(c.number), c.valid) << c.number;
    }
}

TEST(CheckCpfCgc, ComponentsKeepNumberAndFlag) {
    TCheckCPF cpf;
    EXPECT_FALSE(cpf.Valido());
    cpf.SetCPF("529.982.247-25");
    EXPECT_EQ(cpf.CPF(), "529.982.247-25");
    EXPECT_TRUE(cpf.Valido());
    cpf.SetCPF("529.982.247-24");
    EXPECT_FALSE(cpf.Valido());

    TCheckCGC cgc;
    cgc.SetCGC("11.222.333/0001-81");
    EXPECT_TRUE(cgc.Valido());
    cgc.SetCGC("");
    EXPECT_FALSE(cgc.Valido());
}

}  // namespace
}  // namespace zv
