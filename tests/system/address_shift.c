/* Preloaded into a phone booted again, so that the libraries loaded after it lie elsewhere than
   in the run before: the boot must not depend on where the host's code was loaded. Built in two
   sizes (ADDRESS_SHIFT_BYTES), without the sanitizers (it must not need their runtime). */
__attribute__((used)) static char address_shift_padding[ADDRESS_SHIFT_BYTES];
