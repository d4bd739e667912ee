// inlining.h — the forced inlining of the steps' hot paths.
//
// Steps nest, up to StepDepthLimit deep, so the frame of each way of
// taking a step is stacked up that often. With optimisation the small
// functions on the hot paths are forced inline, which is what makes them
// fast; without it (the debug build the sanitizers run in) they stay
// functions of their own, since each forced-inline body would add its
// locals to one large frame of its caller and the deepest nesting would
// no longer fit the stack.
#pragma once

#if defined(__OPTIMIZE__)
#define VORLIX_HOT_INLINE [[gnu::always_inline]] inline
#else
#define VORLIX_HOT_INLINE inline
#endif
