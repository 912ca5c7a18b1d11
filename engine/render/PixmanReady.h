#pragma once
// pixman works out an image's properties lazily, at the first composite after one was
// set. An image that worker threads read at once is made ready first, on one thread: a
// composite of no pixels does exactly that and touches nothing.
#include <pixman.h>

namespace engine {

inline void MakeReadyForThreads(pixman_image_t* image) {
    if (image) pixman_image_composite32(PIXMAN_OP_DST, image, nullptr, image, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace engine
