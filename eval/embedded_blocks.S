/* The weight blocks, linked into read-only data at build time.
   QUILLORN_MODEL_BLOCK, QUILLORN_PREDICTOR_BLOCK and QUILLORN_SELECTIVE_BLOCK
   name the .bin files. */

        .section .rodata
        .balign 64
        .globl quillornModelBlock
        .globl quillornModelBlockEnd
        .type quillornModelBlock, @object
quillornModelBlock:
        .incbin QUILLORN_MODEL_BLOCK
quillornModelBlockEnd:
        .size quillornModelBlock, quillornModelBlockEnd - quillornModelBlock

        .balign 64
        .globl quillornPredictorBlock
        .globl quillornPredictorBlockEnd
        .type quillornPredictorBlock, @object
quillornPredictorBlock:
        .incbin QUILLORN_PREDICTOR_BLOCK
quillornPredictorBlockEnd:
        .size quillornPredictorBlock, quillornPredictorBlockEnd - quillornPredictorBlock

        .balign 64
        .globl quillornSelectiveBlock
        .globl quillornSelectiveBlockEnd
        .type quillornSelectiveBlock, @object
quillornSelectiveBlock:
        .incbin QUILLORN_SELECTIVE_BLOCK
quillornSelectiveBlockEnd:
        .size quillornSelectiveBlock, quillornSelectiveBlockEnd - quillornSelectiveBlock

        .section .note.GNU-stack,"",@progbits
