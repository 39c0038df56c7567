/*
 * Asks the C library to trim its heap, keeping no padding.
 */
#include "platform/memory_return.h"

#include <malloc.h>

void ReturnFreedMemory() {
    malloc_trim(0);
}
