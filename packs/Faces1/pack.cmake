scuffler_pack(Faces1 pk0)
