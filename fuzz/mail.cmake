bexa_fuzz(fuzz_smtp_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_smtp_reply.cpp DEPENDS bexa_mail)
