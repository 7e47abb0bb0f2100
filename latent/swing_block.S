/* The swing head's block, linked into read-only data at build time.
   QUILLORN_SWING_BLOCK names the .bin file. */

        .section .rodata
        .balign 64
        .globl quillornSwingBlock
        .globl quillornSwingBlockEnd
        .type quillornSwingBlock, @object
quillornSwingBlock:
        .incbin QUILLORN_SWING_BLOCK
quillornSwingBlockEnd:
        .size quillornSwingBlock, quillornSwingBlockEnd - quillornSwingBlock

        .section .note.GNU-stack,"",@progbits
