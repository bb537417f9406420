# m3_lazy_libraries(TARGET LIST_FILE): a static library of call stubs, one for each function the
# list names, that open its library at the first call (x86-64 ELF only). Executables linking it
# do not name those libraries, so the loader maps none of them at start.
function(m3_lazy_libraries target list)
  file(STRINGS ${list} lines REGEX "^[^#]")
  set(libraries "")
  set(table "#include <cstddef>\nstruct M3LazyFunction {\n    int library;\n    const char* name;\n};\nextern \"C\" const char* const m3_lazy_libraries[] = {\n")
  set(functions "extern \"C\" const M3LazyFunction m3_lazy_functions[] = {\n")
  set(stubs ".text\n")
  set(slots ".data\n.balign 8\n.globl m3_lazy_slots\nm3_lazy_slots:\n")
  set(index 0)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) +([A-Za-z_][A-Za-z0-9_]*)$" ok "${line}")
    if(NOT ok)
      message(FATAL_ERROR "${list}: not LIBRARY FUNCTION: '${line}'")
    endif()
    set(lib ${CMAKE_MATCH_1})
    set(fn ${CMAKE_MATCH_2})
    list(FIND libraries ${lib} libIndex)
    if(libIndex EQUAL -1)
      list(LENGTH libraries libIndex)
      list(APPEND libraries ${lib})
      string(APPEND table "    \"${lib}\",\n")
    endif()
    string(APPEND functions "    {${libIndex}, \"${fn}\"},\n")
    # The stub jumps through its slot; until resolved the slot holds the thunk, which passes the
    # stub's number to the common resolver with every argument register kept.
    string(APPEND stubs ".globl ${fn}\n.type ${fn},@function\n${fn}:\n    jmp *m3_lazy_slots+${index}*8(%rip)\n"
                        "m3_lazy_thunk_${index}:\n    pushq $${index}\n    jmp m3_lazy_common\n")
    string(APPEND slots "    .quad m3_lazy_thunk_${index}\n")
    math(EXPR index "${index} + 1")
  endforeach()
  list(LENGTH libraries libraryCount)
  if(libraryCount GREATER 16)
    message(FATAL_ERROR "${list}: more than 16 libraries")
  endif()
  string(APPEND table "};\nextern \"C\" const std::size_t m3_lazy_library_count = ${libraryCount};\n")
  string(APPEND functions "};\nextern \"C\" const std::size_t m3_lazy_function_count = ${index};\n")
  set(common "
m3_lazy_common:
    pushq %rdi
    pushq %rsi
    pushq %rdx
    pushq %rcx
    pushq %r8
    pushq %r9
    pushq %rax
    subq $136, %rsp
    movdqu %xmm0, 0(%rsp)
    movdqu %xmm1, 16(%rsp)
    movdqu %xmm2, 32(%rsp)
    movdqu %xmm3, 48(%rsp)
    movdqu %xmm4, 64(%rsp)
    movdqu %xmm5, 80(%rsp)
    movdqu %xmm6, 96(%rsp)
    movdqu %xmm7, 112(%rsp)
    movq 192(%rsp), %rdi
    call m3_lazy_resolve@PLT
    movq %rax, %r11
    movdqu 0(%rsp), %xmm0
    movdqu 16(%rsp), %xmm1
    movdqu 32(%rsp), %xmm2
    movdqu 48(%rsp), %xmm3
    movdqu 64(%rsp), %xmm4
    movdqu 80(%rsp), %xmm5
    movdqu 96(%rsp), %xmm6
    movdqu 112(%rsp), %xmm7
    addq $136, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rcx
    popq %rdx
    popq %rsi
    popq %rdi
    addq $8, %rsp
    jmp *%r11
")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/lazy_${target})
  file(MAKE_DIRECTORY ${out})
  file(CONFIGURE OUTPUT ${out}/LazyTable.cpp CONTENT "${table}${functions}" @ONLY)
  file(CONFIGURE OUTPUT ${out}/LazyStubs.S
       CONTENT "${stubs}${common}${slots}.section .note.GNU-stack,\"\",@progbits\n" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  add_library(${target} STATIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/LazyLibraries.cpp ${out}/LazyTable.cpp
                               ${out}/LazyStubs.S)
  target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
  m3_warnings(${target})
endfunction()
