#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace talvo::bridge {

// A native object a page holds by number (a found update, downloaded bytes).
class Resource {
public:
    virtual ~Resource() = default;
};

// The native objects of one page, by resource id. Ids are never reused within a run.
class ResourceTable {
public:
    std::uint32_t add(std::shared_ptr<Resource> resource);

    // The object under `rid` as type T; fails when there is none or it is of another kind.
    template <typename T>
    std::shared_ptr<T> get(std::uint32_t rid) const {
        auto typed = std::dynamic_pointer_cast<T>(find(rid));
        if (!typed) throw std::runtime_error("resource id " + std::to_string(rid) + " is invalid");
        return typed;
    }

    void close(std::uint32_t rid);
    void clear();
    std::size_t size() const;

private:
    std::shared_ptr<Resource> find(std::uint32_t rid) const;

    mutable std::mutex mutex_;
    std::uint32_t next_rid_ = 1;
    std::map<std::uint32_t, std::shared_ptr<Resource>> resources_;
};

}  // namespace talvo::bridge
