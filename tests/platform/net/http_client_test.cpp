// The transport's bounds: an answer past the size limit stops the transfer and fails, a server
// that never answers fails at the time-out, and a compressed body inflates only up to the limit.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "platform/net/decompress.h"
#include "platform/net/http_client.h"
#include "platform/rtl/exceptions.h"
#include "tests/pix/fake_psp.h"

namespace zv {
namespace {

using test::FakePsp;
using test::FakeReply;
using test::FakeRequest;

// The 10 s time-out serves the size cases; the time-out test overwrites it on the returned
// request. The test CA file goes in because the URL is https.
THttpRequest pedido(const FakePsp& server, std::size_t limite) {
    THttpRequest r;
    r.url = "https://" + server.host() + "/corpo";
    r.tls.caFile = test::testCertificates().caCert;
    r.maxResponseBytes = limite;
    r.timeoutMs = 10000;
    return r;
}

TEST(HttpTransport, AnswerSizeIsBoundedWhetherAnnouncedOrStreamed) {
    // 256 * 1024 is 262144, the number the error text below has to quote, so a change here needs a
    // change there.
    constexpr std::size_t kLimite = 256 * 1024;
    const struct {
        const char* nome;
        std::size_t bytes;
        bool streamed;
        bool aceita;
    } casos[] = {
        {"exactly the limit, announced", kLimite, false, true},
        {"exactly the limit, streamed", kLimite, true, true},
        {"one byte more, announced", kLimite + 1, false, false},
        {"one byte more, streamed", kLimite + 1, true, false},
        // Far more than the host could hold: the transfer stops at the limit, not at the end.
        {"endless stream", std::size_t{64} << 30, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The handler captures `c` by reference, which holds because the server is destroyed at
        // the end of the same loop turn.
        FakePsp server([&](const FakeRequest&) {
            FakeReply r(200);
            if (c.streamed)
                r.streamBytes = c.bytes;
            else
                r.body.assign(c.bytes, 'y');
            return r;
        });
        const THttpResponse resp = TCurlTransport().perform(pedido(server, kLimite));
        // The limit is inclusive: 262144 bytes pass and 262145 fail, in both ways of sending.
        EXPECT_EQ(resp.ok, c.aceita) << resp.lastError;
        EXPECT_EQ(resp.overLimit, !c.aceita);
        if (c.aceita) {
            EXPECT_EQ(resp.resultCode, 200);
            EXPECT_EQ(resp.body.size(), c.bytes);
        } else {
            // Nothing of a cut answer is handed on.
            EXPECT_EQ(resp.resultCode, 0);
            EXPECT_TRUE(resp.body.empty());
            EXPECT_EQ(resp.lastError, "resposta maior que o limite de 262144 bytes");
        }
    }
}

TEST(HttpTransport, AServerThatNeverAnswersFailsAtTheTimeOut) {
    FakePsp server([](const FakeRequest&) {
        FakeReply r;
        r.noAnswer = true;
        return r;
    });
    // No body arrives, so the size limit plays no part here; the time-out, cut from 10000 to 300
    // ms, is what ends the transfer.
    THttpRequest r = pedido(server, kHttpMaxResponseBytes);
    r.timeoutMs = 300;
    const THttpResponse resp = TCurlTransport().perform(r);
    EXPECT_FALSE(resp.ok);
    EXPECT_EQ(resp.resultCode, 0);
    EXPECT_NE(resp.lastError.find("timed out"), std::string::npos) << resp.lastError;
}

TEST(HttpTransport, CompressedBodyInflatesOnlyUpToTheLimit) {
    const std::string claro(2 * 1024 * 1024, 'z');
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites `n` with
    // the size really used, and without the resize below the stream would be followed by leftover
    // zero bytes.
    uLongf n = compressBound(claro.size());
    std::string comprimido(n, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(comprimido.data()), &n,
                        reinterpret_cast<const Bytef*>(claro.data()), claro.size(), 9),
              Z_OK);
    comprimido.resize(n);
    // Both sides of the bound: a limit of 2097152, the exact clear size, returns the text, while
    // 2097151 has to throw.
    EXPECT_EQ(decompressBody(comprimido, claro.size()), claro);
    try {
        decompressBody(comprimido, claro.size() - 1);
        ADD_FAILURE() << "inflated past the limit";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Resposta HTTP descomprimida maior que o limite de 2097151 bytes");
    }
}

}  // namespace
}  // namespace zv
