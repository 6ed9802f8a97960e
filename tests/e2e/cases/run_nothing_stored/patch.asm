* only a comment

label
