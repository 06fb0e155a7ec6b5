// Storage for engine objects. Objects of one size class sit side by side in
// large chunks, so a walk over many objects of one class (every ship visual,
// every projectile) reads few pages; a freed block is the next one handed out
// for its size. Chunks are kept for the life of the process. Objects are made
// and freed on the main thread only, like the object table they enter.
#pragma once

#include <cstddef>

namespace godot::internal {

void* allocate_object(std::size_t size);
void release_object(void* block, std::size_t size) noexcept;

}  // namespace godot::internal
