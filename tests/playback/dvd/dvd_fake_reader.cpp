// A disc reader that misbehaves, in the real reader's place, for the tests of what the
// player makes of it. Called as the reader is (--fd=N -- VOLUME); VOLUME names the
// misbehaviour, optionally with a seed ("garbage-after-open:7"):
//   wrong-version       greets with another protocol version
//   garbage             greets, then answers each request with its type and random bytes
//   garbage-after-open  greets, opens, then answers with random bytes
//   oversized           greets, then announces a frame larger than any allowed
//   wrong-type          greets, then answers with another message type
//   exit                greets, then ends at the next request
//   abort               greets, then aborts at the next request

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "playback/dvd/reader/dvd_reader_protocol.h"

namespace {

using dvdreader::Message;

bool Reply(int fd, const dvdwire::CWriter& out) {
    return dvdwire::SendFrame(fd, out.Bytes(), dvdwire::kForever) == dvdwire::IoResult::kOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strncmp(argv[1], "--fd=", 5) != 0)
        return 2;
    const int fd = std::atoi(argv[1] + 5);
    std::string mode = argv[3];
    unsigned seed = 1;
    if (const auto colon = mode.find(':'); colon != std::string::npos) {
        seed = static_cast<unsigned>(std::stoul(mode.substr(colon + 1)));
        mode.resize(colon);
    }
    std::mt19937 random(seed);
    std::vector<std::uint8_t> request;
    for (;;) {
        if (dvdwire::ReceiveFrame(fd, &request, dvdwire::kForever) != dvdwire::IoResult::kOk)
            return 0;
        std::uint16_t type = 0;
        std::memcpy(&type, request.data(), sizeof type);
        dvdwire::CWriter out;
        if (static_cast<Message>(type) == Message::kHello) {
            out.Put(type);
            out.Put(mode == "wrong-version" ? 999u : dvdreader::kProtocolVersion);
            out.Put(static_cast<std::uint32_t>(sizeof(pci_t)));
            out.Put(static_cast<std::uint32_t>(sizeof(dsi_t)));
        } else if (mode == "garbage-after-open" && static_cast<Message>(type) == Message::kOpen) {
            out.Put(type);
            out.Put(static_cast<std::uint8_t>(1));
            out.PutString("");
            dvdreader::WriteState(out, dvdreader::MachineState{});
        } else if (mode == "garbage" || mode == "garbage-after-open") {
            out.Put(type);
            const std::size_t size = random() % 3000;
            for (std::size_t i = 0; i < size; ++i) out.Put(static_cast<std::uint8_t>(random()));
        } else if (mode == "oversized") {
            const std::uint32_t length = 0x7FFFFFFF;
            out.Put(length);
            out.Put(type);
            // Written raw: the length announces far more than follows.
            const auto& bytes = out.Bytes();
            if (write(fd, bytes.data(), bytes.size()) < 0)
                return 1;
            continue;
        } else if (mode == "wrong-type") {
            out.Put(static_cast<std::uint16_t>(type + 1));
        } else if (mode == "exit") {
            return 0;
        } else if (mode == "abort") {
            std::abort();
        }
        if (!Reply(fd, out))
            return 0;
    }
}
