// What the compiler expects of a freestanding runtime. The loops are string
// instructions, so the optimiser cannot turn them back into calls to themselves.
#include <stddef.h>
#include <stdint.h>
#include "platform/pc.h"

extern "C" {

void* memcpy(void* dst, const void* src, size_t n) {
    void* d = dst;
    asm volatile("rep movsb" : "+D"(d), "+S"(src), "+c"(n) : : "memory");
    return dst;
}

void* memmove(void* dst, const void* src, size_t n) {
    if (dst <= src || static_cast<const uint8_t*>(src) + n <= dst) return memcpy(dst, src, n);
    void* d = static_cast<uint8_t*>(dst) + n - 1;
    const void* s = static_cast<const uint8_t*>(src) + n - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
    return dst;
}

void* memset(void* dst, int v, size_t n) {
    void* d = dst;
    asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(v) : "memory");
    return dst;
}

int memcmp(const void* a, const void* b, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(a);
    const uint8_t* q = static_cast<const uint8_t*>(b);
    for (; n; n--, p++, q++) {
        if (*p != *q) return *p < *q ? -1 : 1;
    }
    return 0;
}

// A pure virtual call is a bug; end the program (hooks removed) rather than
// jump to nowhere.
void __cxa_pure_virtual() { pc::Exit(255); }
}
