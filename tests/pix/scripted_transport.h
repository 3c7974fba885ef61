#pragma once
// A transport that answers from a script and records what it was asked, for the request cycle's
// tests without a network.

#include <deque>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace zv::test {

class ScriptedTransport : public IHttpTransport {
  public:
    std::deque<THttpResponse> answers;
    std::vector<THttpRequest> sent;

    THttpResponse perform(const THttpRequest& request) override {
        sent.push_back(request);
        if (answers.empty()) return THttpResponse{true, 500, "Sem roteiro", {}, {}, {}};
        THttpResponse r = answers.front();
        answers.pop_front();
        return r;
    }

    void answer(int code, std::string body = {}, std::vector<std::string> headers = {},
                std::string text = "OK") {
        answers.push_back(
            THttpResponse{true, code, std::move(text), std::move(headers), std::move(body), {}});
    }
};

}  // namespace zv::test
