#pragma once

// Hands the memory the allocator keeps free back to the system, so that a large window closed
// leaves the resident size where it was. Cheap when little is free.
void ReturnFreedMemory();
