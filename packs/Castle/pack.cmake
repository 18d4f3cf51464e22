scuffler_pack(Castle pk4)
