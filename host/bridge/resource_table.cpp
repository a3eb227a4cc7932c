/*
 * Keeps a page's native objects under numeric ids, with one mutex around the map and the id
 * counter so that workers can share the table.
 */
#include "bridge/resource_table.hpp"

namespace talvo::bridge {

std::uint32_t ResourceTable::add(std::shared_ptr<Resource> resource) {
    std::lock_guard lock(mutex_);
    std::uint32_t rid = next_rid_++;
    resources_.emplace(rid, std::move(resource));
    return rid;
}

// The returned shared pointer keeps the object alive even if another thread closes the id
// meanwhile; null stands for an unknown id.
std::shared_ptr<Resource> ResourceTable::find(std::uint32_t rid) const {
    std::lock_guard lock(mutex_);
    auto entry = resources_.find(rid);
    return entry == resources_.end() ? nullptr : entry->second;
}

void ResourceTable::close(std::uint32_t rid) {
    std::shared_ptr<Resource> closed;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    auto entry = resources_.find(rid);
    if (entry == resources_.end()) throw std::runtime_error("resource id " + std::to_string(rid) + " is invalid");
    // Moved out before the erase, which would otherwise run the object's destructor under the
    // lock.
    closed = std::move(entry->second);
    resources_.erase(entry);
}

void ResourceTable::clear() {
    std::map<std::uint32_t, std::shared_ptr<Resource>> dropped;
    std::lock_guard lock(mutex_);
    // The old objects are destroyed after the lock is released. The id counter is not reset, so an
    // id from before stays invalid.
    dropped.swap(resources_);
}

std::size_t ResourceTable::size() const {
    std::lock_guard lock(mutex_);
    return resources_.size();
}

}  // namespace talvo::bridge
