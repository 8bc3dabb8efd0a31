// CMake wants one source in every library.
