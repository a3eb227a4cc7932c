/*
 * Looks up a path in a read-only table and unpacks its content on request. A path is hashed into
 * three numbers; the first selects a displacement pair, and the pair with the other two gives the
 * single slot where the path can be. Key, displacements and entries must come from the same
 * generator run, since slots are computed and never searched for.
 */
#include "config/embedded_pages.hpp"

#include <brotli/decode.h>

#include <memory>
#include <new>

#include "config/siphash.hpp"

namespace talvo {

PathHash hash_path(std::uint64_t key, std::string_view path) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(path.data()), path.size());
    // The key fills only the second half of the SipHash key. Of the 128 output bits the top 32 are
    // dropped. The generator calls this same function, so changing the split moves every slot.
    const Hash128 h = siphash128(0, key, bytes);
    return {static_cast<std::uint32_t>(h.low >> 32), static_cast<std::uint32_t>(h.low),
            static_cast<std::uint32_t>(h.high)};
}

const EmbeddedPage* EmbeddedPages::find(std::string_view path) const {
    // Also keeps the two modulo operations below from dividing by zero.
    if (entries_.empty() || displacements_.empty()) return nullptr;
    const PathHash h = hash_path(key_, path);
    const Displacement& d = displacements_[h.g % displacements_.size()];
    const EmbeddedPage& entry = entries_[slot_of(h, d, static_cast<std::uint32_t>(entries_.size()))];
    // Every string hashes to some slot, including paths that were never embedded, so only this
    // comparison tells a hit from a miss.
    return entry.path == path ? &entry : nullptr;
}

std::optional<std::string> EmbeddedPages::get(std::string_view path) const {
    const EmbeddedPage* page = find(path);
    if (page == nullptr) return std::nullopt;
    return brotli_decompress(page->brotli);
}

std::optional<std::string> brotli_decompress(std::string_view stream) {
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) throw std::bad_alloc();

    std::string out;
    auto next_in = reinterpret_cast<const std::uint8_t*>(stream.data());
    std::size_t available_in = stream.size();
    // Each pass fills a fresh 64 KiB chunk while the input position carries over: 100,000 bytes of
    // output arrive as 65,536 and then 34,464.
    for (;;) {
        std::uint8_t chunk[64 * 1024];
        std::uint8_t* next_out = chunk;
        std::size_t available_out = sizeof chunk;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - available_out);
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean it is not what the generator wrote.
                if (available_in != 0) return std::nullopt;
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                continue;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated
            case BROTLI_DECODER_RESULT_ERROR:
                return std::nullopt;
        }
    }
}

}  // namespace talvo
